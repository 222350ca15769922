#include "orders/OrdersGallery.h"

#include "orders/AreaManager.h"
#include "orders/ChooseAreaSubView.h"
#include "orders/TextAlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/TextField.h"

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

}  // namespace

void OrdersGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("TextAlertView"), ordersGalleryBankCardDialog});
    ControlGallery::addSection({QStringLiteral("ChooseAreaSubView"), ordersGalleryAreaList});
    return true;
  }();
  (void)added;
}
