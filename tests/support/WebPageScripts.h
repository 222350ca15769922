#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QVariant>
#include <functional>
#include <memory>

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

// Asks the page the script again, one question at a time, until an answer
// satisfies `accept` while the view is not loading; false when none does in
// time. A new load may drop a question unanswered: then it is asked again.
inline bool waitForPageAnswer(WebView *web, const QString &script,
                              const std::function<bool(const QVariant &)> &accept, int timeoutMs = 20000) {
  struct Question {
    QVariant answer;
    bool answered = false;
    bool pending = false;
    bool askedWhileLoading = false;
  };
  // Answers may come after the wait is over: they write into shared state.
  auto question = std::make_shared<Question>();
  return QTest::qWaitFor(
      [&] {
        if (!question->pending || question->askedWhileLoading != web->isLoading()) {
          question->pending = true;
          question->askedWhileLoading = web->isLoading();
          web->evaluateJavaScript(script, web, [question](const QVariant &value) {
            question->answer = value;
            question->answered = true;
            question->pending = false;
          });
        }
        return question->answered && !web->isLoading() && accept(question->answer);
      },
      timeoutMs);
}

// Until the view's widget shows a drawn page, something other than one plain
// colour: the page's frame reaches the widget a moment after its load or script.
// A machine busy with twice as many tests as processors and a build beside them
// took up to 15 s under the sanitizers for a page that slid in: hence the minute.
inline bool waitForPageDrawn(WebView *web, int timeoutMs = 60000) {
  return QTest::qWaitFor(
      [web] {
        const QImage shot = web->grab().toImage();
        if (shot.isNull()) return false;
        const QRgb first = shot.pixel(0, 0);
        for (int y = 0; y < shot.height(); y += 4) {
          for (int x = 0; x < shot.width(); x += 4) {
            if (shot.pixel(x, y) != first) return true;
          }
        }
        return false;
      },
      timeoutMs);
}

// Until what the page last changed shows in the widget: the page has drawn
// two frames since the call (so its latest layout is painted), and the
// widget's picture has then stayed the same across three looks in a row.
// waitForPageDrawn alone returns at once for a page drawn before a change.
inline bool waitForPageSettled(WebView *web, int timeoutMs = 60000) {
  if (!waitForPageDrawn(web, timeoutMs)) return false;
  evaluateInPage(web, QStringLiteral("window.__framesSinceAsked = 0;"
                                     "requestAnimationFrame(() => requestAnimationFrame(() => {"
                                     "  window.__framesSinceAsked = 2; }));"));
  if (!waitForPageAnswer(web, QStringLiteral("window.__framesSinceAsked === 2"),
                         [](const QVariant &answer) { return answer.toBool(); }, timeoutMs)) {
    return false;
  }
  QImage last;
  int sameLooks = 0;
  return QTest::qWaitFor(
      [&] {
        const QImage shot = web->grab().toImage();
        sameLooks = shot == last ? sameLooks + 1 : 0;
        last = shot;
        return sameLooks >= 3;
      },
      timeoutMs);
}
