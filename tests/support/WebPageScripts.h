#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QVariant>

#include "platform/ui/WebView.h"

// The page's answer to a script run in the web view, once it comes (an
// invalid variant for undefined); a test failure when it does not.
inline QVariant evaluateInPage(WebView *web, const QString &script, int timeoutMs = 20000) {
  QVariant result;
  bool done = false;
  web->evaluateJavaScript(script, web, [&](const QVariant &value) {
    result = value;
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, timeoutMs)) << script.toStdString();
  return result;
}
