#include "orders/OrdersGallery.h"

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

}  // namespace

void OrdersGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("TextAlertView"), ordersGalleryBankCardDialog});
    return true;
  }();
  (void)added;
}
