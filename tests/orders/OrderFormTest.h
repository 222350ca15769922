/*
 * Helpers that open the order form (CommitVC) on the test's navigation stack, with a product order
 * handed in through the screen registry, and then drive it as an agent would. SetUp registers the
 * order screens, clears the shared pass parameters and gives the shared pack manager two package
 * modes. TearDown empties both of these after the base teardown, so no test sees another's values.
 * A test calls openForm, then fill with a FormInput, optionally chooseArea, then commit. fill
 * types into fields found by tag, sets the agreement switch and works the pickers through
 * tapOnForm and confirmPicker, which wait first for the visible picker sheet and then for its
 * deletion.
 */
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <algorithm>
#include <optional>

#include "catalog/PackManager.h"
#include "orders/CommitVC.h"
#include "orders/CommitView.h"
#include "orders/OrderScreens.h"
#include "orders/passParams.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShowWebVC.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/QVRCommonPickerView.h"

// The order form opened on a stack as the product pages open it, filled and
// sent as the agent does: typing into its fields, turning its pickers and
// tapping its buttons.
class OrderFormTest : public ScreenStackTest {
 protected:
  // What the agent types and picks on the form; an empty text is left alone.
  struct FormInput {
    QString name;
    QString idNumber;
    QString receiver;
    // The phone and address have defaults, so a default FormInput still fills them; every empty
    // text is skipped by type, leaving what the form already shows.
    QString phone = QStringLiteral("13800138000");
    QString address = QStringLiteral("No.8 Road");
    QString invoice;
    QString remark;
    // The row that confirmPicker turns the delivery-mode picker to before confirming.
    int deliveryMode = 0;
    // This only ever turns the switch on; false leaves it as the form set it.
    bool agree = true;
    // When true, the start-time picker is opened and confirmed on whatever row it already shows.
    bool chooseStartTime = false;
    // "货到付款" instead of "网上支付".
    bool onDelivery = false;
  };

  void SetUp() override {
    ScreenStackTest::SetUp();
    registerOrderScreens();
    passParams::sharePassParams().setParams({});
    // These two modes are in the shared pack manager before any form is opened, and TearDown
    // removes them.
    PackManager::shareInstance().setPackageModes(
        {QVariantMap{{"codeName", "全月套餐"}, {"codeRemark", "M02"}},
         QVariantMap{{"codeName", "次月开通"}, {"codeRemark", "M01"}}});
  }
  void TearDown() override {
    ScreenStackTest::TearDown();
    // Both shared singletons are emptied after the base teardown, so values set by this test or by
    // the form do not reach the next test.
    PackManager::shareInstance().setPackageModes({});
    passParams::sharePassParams().setParams({});
  }

  // The delivery list in the shape the order carries under moduleDetail: only the second mode,
  // 上门配送, lists 货到付款 beside 网上支付.
  static QVariantList deliveryModes() {
    return {
        QVariantMap{
            {"deliveryName", "邮寄快递"},
            {"deliveryid", "1004"},
            {"payTypeList", QVariantList{QVariantMap{{"payTypeName", "网上支付"}, {"payTypeId", "1"}}}}},
        QVariantMap{
            {"deliveryName", "上门配送"},
            {"deliveryid", "1002"},
            {"payTypeList", QVariantList{QVariantMap{{"payTypeName", "网上支付"}, {"payTypeId", "1"}},
                                         QVariantMap{{"payTypeName", "货到付款"}, {"payTypeId", "2"}}}}},
    };
  }

  // A phone order with moduleId 1001 and the delivery list under moduleDetail.deliveryList, in the
  // form openForm wraps as ProductInfo.
  static QVariantMap phoneOrder() {
    return {{"moduleId", "1001"},
            {"cardNum", "13912345678"},
            {"Price", "1999.5"},
            {"skuId", "S1"},
            {"pkgId", "P1"},
            {"period", "12"},
            {"productName", "Phone X"},
            {"productId", "10231"},
            {"vixDrennicFlag", "0"},
            {"seckillFlag", "0"},
            {"custType", "1"},
            {"moduleDetail", QVariantMap{{"deliveryList", deliveryModes()}}}};
  }

  // Builds the screen by name through the registry, passing the order as ProductInfo in the
  // receive-data argument. It pushes the screen without animation and waits until the view shows.
  // It returns null and records a failure when the registry gives back no CommitVC.
  CommitVC *openForm(const QVariantMap &order) {
    auto *form = qobject_cast<CommitVC *>(ScreenRegistry::create(
        "CommitVC", {{ScreenRegistry::kReceiveDataArgument, QVariantMap{{"ProductInfo", order}}}}));
    EXPECT_NE(form, nullptr);
    if (form == nullptr) return nullptr;
    nav->pushViewController(form, false);
    EXPECT_TRUE(QTest::qWaitFor([form] { return form->view()->isVisible(); }));
    return form;
  }

  template <class T>
  static T *tagged(CommitVC *form, int tag) {
    // Searches the CommitView's descendants by tag and casts the result, giving null when no view
    // has the tag or the view is of another type.
    return qobject_cast<T *>(form->commitView()->viewWithTag(tag));
  }
  static void type(CommitVC *form, int tag, const QString &text) {
    // Text is set directly, not by key presses; a missing field or an empty text leaves the form
    // untouched.
    if (auto *field = tagged<TextField>(form, tag); field != nullptr && !text.isEmpty()) field->setText(text);
  }
  // A finger on a control of the form, scrolled into sight first.
  static void tapOnForm(CommitVC *form, int tag) {
    Button *control = tagged<Button>(form, tag);
    ScrollView *scroll = form->commitView()->scrollView();
    // Scrolling is done only when the control is inside the scroll view and some part of it lies
    // outside the visible height.
    if (control != nullptr && scroll != nullptr && scroll->isAncestorOf(control)) {
      const QPoint at = control->mapTo(scroll, QPoint(0, 0));
      if (at.y() < 0 || at.y() + control->height() > scroll->height()) {
        // This puts the control's top 20 points below the visible top, clamped at 0. For example,
        // a control at y -50 with offset 300 gives a new offset of 300 - 50 - 20 = 230.
        scroll->setContentOffset(QPointF(0, std::max(0.0, scroll->contentOffset().y() + at.y() - 20)));
      }
    }
    tap(control);
  }
  static QVRCommonPickerView *pickerSheet() {
    QVRCommonPickerView *found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&found] {
      // If several sheets are visible, the last one found is kept; on timeout the result is null
      // and a failure is recorded.
      const auto sheets = ApplicationWindow::shared().findChildren<QVRCommonPickerView *>();
      for (QVRCommonPickerView *sheet : sheets) {
        if (sheet->isVisible()) found = sheet;
      }
      return found != nullptr;
    }));
    return found;
  }
  // A finger turns the wheel to the row (if given) and confirms.
  static void confirmPicker(std::optional<int> row) {
    QVRCommonPickerView *sheet = pickerSheet();
    if (sheet == nullptr) return;
    // With no row given, or with the row already selected, only the confirm button is tapped.
    if (row && *row != sheet->selectedIndex()) {
      PickerWheel *wheel = sheet->mainPickerView();
      const double rowHeight = wheel->rowSizeForComponent(0).height();
      const int steps = *row - static_cast<int>(sheet->selectedIndex());
      // The tap lands off the wheel's centre by the row difference times the row height. Going
      // from row 0 to row 2 with 40-point rows taps 80 below the centre, and the wait then checks
      // that the wheel moved there.
      tapIn(wheel, QPointF(wheel->width() / 2.0, wheel->height() / 2.0 + steps * rowHeight));
      EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == *row; }));
    }
    // A QPointer lets the wait see when the sheet has been deleted.
    const QPointer<QVRCommonPickerView> gone(sheet);
    tap(sheet->btnItemMakeSure());
    // Its backdrop covers the window until it has left.
    EXPECT_TRUE(QTest::qWaitFor([gone] {
      // Posted deferred deletions are flushed here, because deleteLater is not acted on by the
      // event processing that qWaitFor does on its own.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return gone.isNull();
    }));
  }

  // The area as the delivery-area chooser leaves it, then the form shown again.
  static void chooseArea(CommitVC *form, const QVariantMap &city, const QVariantMap &county) {
    // The chosen city and county go into the shared pass parameters under cityCode and
    // countryCode. The view then gets the joined names, for example 广州市天河区 for guangzhou() and
    // tianhe().
    passParams::sharePassParams().params().insert("cityCode", city);
    passParams::sharePassParams().params().insert("countryCode", county);
    form->commitView()->updateAreaData(city.value("areaName").toString() +
                                       county.value("areaName").toString());
  }

  // Text fields come first, then the pickers, one at a time, since each picker's backdrop covers
  // the window until confirmPicker sees it gone. The delivery-mode picker is always opened, and
  // the on-delivery button is tapped only after it.
  void fill(CommitVC *form, const FormInput &input) {
    type(form, CommitView::kNameFieldTag, input.name);
    type(form, CommitView::kIdNumberFieldTag, input.idNumber);
    type(form, CommitView::kReceiverNameFieldTag, input.receiver);
    type(form, CommitView::kPhoneFieldTag, input.phone);
    type(form, CommitView::kAddressFieldTag, input.address);
    type(form, CommitView::kInvoiceFieldTag, input.invoice);
    type(form, CommitView::kRemarkFieldTag, input.remark);
    if (auto *agreement = tagged<Switch>(form, CommitView::kAgreementSwitchTag); agreement && input.agree) {
      agreement->setOn(true);
    }
    if (input.chooseStartTime) {
      tapOnForm(form, CommitView::kStartTimeButtonTag);
      confirmPicker(std::nullopt);
    }
    tapOnForm(form, CommitView::kDeliveryModeButtonTag);
    confirmPicker(input.deliveryMode);
    if (input.onDelivery) tapOnForm(form, CommitView::kOnDeliveryButtonTag);
  }

  // "去结算", then the pay choice: 0 web payment, 1 chat app, 2 "取消";
  // none for an order paid on delivery.
  void commit(CommitVC *form, std::optional<int> payChoice) {
    tapOnForm(form, CommitView::kCommitButtonTag);
    if (!payChoice) return;
    // Waits for the shared bottom sheet to show three buttons; on timeout, the summaries of any
    // visible alerts go into the failure message to tell what showed instead.
    KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible() && sheet->buttons().size() == 3; }))
        << visibleAlertSummaries().join(";").toStdString();
    EXPECT_EQ(sheet->yTitles(), (QStringList{"支付宝支付", "微信支付", "取消"}));
    // payChoice indexes the sheet's buttons directly, so only 0 to 2 are meaningful.
    tap(sheet->buttons().at(*payChoice));
  }

  ShowWebVC *webPageOnTop() {
    ShowWebVC *page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Polls until the stack's top screen is a ShowWebVC; on timeout it returns null and records
      // a failure.
      page = qobject_cast<ShowWebVC *>(nav->topViewController());
      return page != nullptr;
    }));
    return page;
  }

  static const QVariantMap &guangzhou() {
    // Function-local statics build each area map once and hand out the same reference every time.
    static const QVariantMap city{{"areaName", "广州市"}, {"areaCode", "020"}};
    return city;
  }
  static const QVariantMap &tianhe() {
    static const QVariantMap county{{"areaName", "天河区"}, {"areaCode", "440106"}};
    return county;
  }
};
