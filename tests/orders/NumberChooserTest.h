#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVariantMap>
#include <vector>

#include "devserver/ProductCatalogue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/RefreshFooter.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

// The phone number choosers pushed over the stand-in server's number pages:
// `Screen` has the refresh footer and the title bar's search field.
template <typename Screen>
class NumberChooserTest : public ScreenStackTest, public FingerOnWindow {
 protected:
  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using ScreenStackTest::tap;

  static QString phoneProduct() {
    const devserver::ProductCatalogue catalogue;
    for (const auto &product : catalogue.products())
      if (product.moduleId == "1001") return product.productId;
    return {};
  }
  static devserver::ReplyOverride page(const QVariant &numbers, const QVariant &areas = QVariant(),
                                       const QVariant &types = QVariant()) {
    QVariantMap body;
    if (numbers.isValid()) body.insert("phoneNumObject", numbers);
    if (areas.isValid()) body.insert("areas", areas);
    if (types.isValid()) body.insert("types", types);
    return answer("0000", "ok", body);
  }

  int sent() const { return static_cast<int>(server.requests().size()); }
  QVariantMap lastBody() const { return sentBody(sent() - 1); }
  QString lastSent(const char *key) const { return lastBody().value(QString::fromLatin1(key)).toString(); }

  void loadMore(Screen *screen) {
    const int before = sent();
    screen->footer()->beginRefreshing();
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  // The digits typed into the title bar's search field and sent with Return.
  void search(Screen *screen, const QString &digits) {
    const int before = sent();
    TitleBar *bar = screen->titleBar();
    if (!bar->isSearching()) tap(bar->viewWithTag(TitleBar::kSearchTag));
    TextField *field = bar->searchTxt();
    field->setText(QString());
    tap(field);
    // Keys go to the active window's focus: none there would abort the program.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), digits);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitForAnswers(before + 1));
  }

  // A failed page, and the alert button the agent then taps.
  struct RetryCase {
    const char *name;
    QVariant message;  // the reply's
    QString shown;     // the alert's
    QString button;
    bool asksAgain;
  };
  static std::vector<RetryCase> retryCases() {
    return {{"retry", QStringLiteral("号码资源繁忙"), "号码资源繁忙", "重试", true},
            {"null message, cancel", jsonNull(), "获取数据失败！", "取消", false}};
  }

  // The alert a failed page brings up, once it shows: "提示", the message,
  // and "取消" beside "重试". Null when none came up.
  static AlertView *retryAlert(const QString &message) {
    AlertView *alert = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&alert] {
      alert = AlertView::visibleAlertWithTag(Screen::kRetryAlertTag);
      return alert != nullptr;
    }));
    if (alert == nullptr) return nullptr;
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), message);
    QStringList buttons;
    for (int i = 0; i < alert->numberOfButtons(); ++i) buttons << alert->buttonTitleAtIndex(i);
    EXPECT_EQ(buttons, (QStringList{"取消", "重试"}));
    return alert;
  }

  // What the screen handed to its opener.
  QList<QVariantMap> handed;
};
