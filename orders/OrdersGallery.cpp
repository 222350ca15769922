#include "orders/OrdersGallery.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

#include "catalog/ProductModule.h"
#include "orders/AreaManager.h"
#include "orders/ChooseAreaSubView.h"
#include "orders/CommitVC.h"
#include "orders/CommitView.h"
#include "orders/TextAlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tools/ToolsGallery.h"

namespace {

// The bank-card dialog with a card and a phone typed in, counting down to
// the next SMS code.
double ordersGalleryBankCardDialog(View &box) {
  constexpr double kMargin = 10;
  // The panel sits 100 points above the middle of the dialog: this height
  // puts it `kMargin` below the top of the box.
  const double dialogHeight = 2 * (kMargin + TextAlertView::kPanelHeight / 2 + TextAlertView::kPanelLift);
  auto *dialog = new TextAlertView(QRectF(0, 0, box.bounds().width(), dialogHeight), &box);
  box.setBackgroundColor(QColor(0x88, 0x88, 0x88));
  dialog->field(TextAlertView::kCardFieldTag)->setText(QStringLiteral("6222021234567890"));
  dialog->field(TextAlertView::kPhoneFieldTag)->setText(QStringLiteral("13912345678"));
  dialog->buttonTapped(TextAlertView::kGetCodeButtonTag);
  return TextAlertView::kPanelHeight + 2 * kMargin;
}

// The area list with four areas, the second chosen. Nothing in the
// application offers areas, so the gallery offers its own when there are none.
double ordersGalleryAreaList(View &box) {
  AreaManager &areas = AreaManager::shareInstance();
  if (areas.areaList().isEmpty()) {
    areas.setAreaList({QStringLiteral("东城区"), QStringLiteral("西城区"), QStringLiteral("朝阳区"),
                       QStringLiteral("海淀区")});
    areas.setAreaIdList({QStringLiteral("110101"), QStringLiteral("110102"), QStringLiteral("110105"),
                         QStringLiteral("110108")});
    areas.setAreaName(QStringLiteral("西城区"));
    areas.setAreaId(QStringLiteral("110102"));
  }
  const QSizeF size = ChooseAreaSubView::sizeOfView();
  new ChooseAreaSubView(QRectF(QPointF(0, 0), QSizeF(box.bounds().width(), size.height())), &box);
  return size.height();
}

// A broadband order form with the ID-card photo section, which no form type
// lays out, opened at that section. Its photos go to the server as the
// order form sends them; its bar's buttons close it.
class OrdersGalleryPhotoForm : public CommitVC {
 public:
  OrdersGalleryPhotoForm() {
    const QVariantMap homeDelivery{
        {QStringLiteral("deliveryName"), QStringLiteral("上门配送")},
        {QStringLiteral("deliveryid"), QStringLiteral("1002")},
        {QStringLiteral("payTypeList"),
         QVariantList{QVariantMap{{QStringLiteral("payTypeName"), QStringLiteral("网上支付")},
                                  {QStringLiteral("payTypeId"), QStringLiteral("1")}}}}};
    setReceiveData(
        {{QStringLiteral("ProductInfo"),
          QVariantMap{{QStringLiteral("moduleId"), QString::number(ProductModule::kBroadband)},
                      {QStringLiteral("Price"), QStringLiteral("100")},
                      {QStringLiteral("areaName"), QStringLiteral("广州市天河区")},
                      {QStringLiteral("moduleDetail"),
                       QVariantMap{{QStringLiteral("deliveryList"), QVariantList{homeDelivery}}}}}}});
  }

  void backAction() override { dismissViewControllerAnimated_completion(true); }
  void homeAction() override { dismissViewControllerAnimated_completion(true); }

 protected:
  void loadView() override {
    CommitVC::loadView();
    CommitView *form = commitView();
    form->addPhotoSection();
    ScrollView *scroll = form->scrollView();
    scroll->setContentOffset(QPointF(0, std::max(0.0, scroll->contentSize().height() - scroll->height())));
  }
};

// A button that opens the order form with the photo section.
double ordersGalleryPhotoForm(View &box) {
  Button *open = ToolsGallery::addButton(box, QStringLiteral("打开带身份证照片的订单"),
                                         QRectF(15, 10, box.bounds().width() - 30, 44));
  open->addTarget(
      Button::Event::TouchUpInside,
      [] {
        if (ViewController *root = ViewController::rootViewController()) {
          root->presentViewController_animated_completion(
              new NavigationController(new OrdersGalleryPhotoForm()), true);
        }
      },
      open);
  return 64;
}

}  // namespace

void OrdersGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("TextAlertView"), ordersGalleryBankCardDialog});
    ControlGallery::addSection({QStringLiteral("ChooseAreaSubView"), ordersGalleryAreaList});
    ControlGallery::addSection({QStringLiteral("CommitView 身份证照片"), ordersGalleryPhotoForm});
    return true;
  }();
  (void)added;
}
