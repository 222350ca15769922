#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class Button;

// The bank-card payment dialog: a white panel over the whole screen taking
// the card number, the phone number bound to the card and the SMS code. It
// lies above the screens and the request overlay, as a window of its own
// would; alerts and text notes still show above it. One per process.
//
// Every button tap goes to the owner's block first with the button's index
// (kGetCodeIndex, kCancelIndex, kConfirmIndex) and the entries {"card",
// "phone", "identify"}. Then "获取验证码" counts down from 59 seconds while
// the entries look like a card (1 to 19 characters) and a phone (11).
class TextAlertView : public View, public TextFieldDelegate {
  Q_OBJECT

 public:
  using ClickBlock = std::function<void(int index, const QVariantMap &entries)>;

  static constexpr int kCardFieldTag = 200;
  static constexpr int kPhoneFieldTag = 201;
  static constexpr int kCodeFieldTag = 202;
  static constexpr int kGetCodeButtonTag = 1000;
  static constexpr int kCancelButtonTag = 1001;
  static constexpr int kConfirmButtonTag = 1002;

  static constexpr int kGetCodeIndex = 0;
  static constexpr int kCancelIndex = 1;
  static constexpr int kConfirmIndex = 2;

  static constexpr double kPanelHeight = 200;
  // How far above the dialog's middle the panel's middle lies.
  static constexpr double kPanelLift = 100;

  // The one dialog, on the application window, hidden until shown.
  static TextAlertView &shared();

  // Empties the fields, takes `block` in place of the last one, shows the
  // dialog and answers it. The texts are not shown: the dialog has its own.
  // When `owner` goes while the dialog still holds its block, the dialog
  // hides and lets the block go: it covers the window, not the owner's screen.
  static TextAlertView &showAlertViewWithTitle_detail_canleButtonTitle_okButtonTitle_callBlock(
      const QString &title, const QString &detail, const QString &cancelTitle, const QString &okTitle,
      ClickBlock block, QObject *owner = nullptr);
  static TextAlertView &showAlertViewWithStyle_title_detail_canleButtonTitle_okButtonTitle_callBlock(
      int style, const QString &title, const QString &detail, const QString &cancelTitle,
      const QString &okTitle, ClickBlock block, QObject *owner = nullptr);

  // A dialog of its own at `frame` in `parent`, for pictures of it.
  TextAlertView(const QRectF &frame, QWidget *parent);

  void dismiss();
  // Whether a block would hear of a tap now.
  bool hasClickBlock() const { return static_cast<bool>(clickBlock_); }

  View *panel() const { return panel_; }
  TextField *field(int tag) const;
  Button *button(int tag) const;
  QVariantMap entries() const;

  // Touch as the tapped button would: the block, then the countdown.
  void buttonTapped(int tag);

  static bool looksLikeCard(const QString &card) { return !card.isEmpty() && card.size() <= 19; }
  static bool looksLikePhone(const QString &phone) { return phone.size() == 11; }

  // TextFieldDelegate: the Done key puts the keyboard away.
  bool textFieldShouldReturn(TextField &field) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void build();
  void keepAboveRequestOverlays(QWidget *window);
  void takeBlock(ClickBlock block, QObject *owner);

  ClickBlock clickBlock_;
  // Watches the owner of clickBlock_, when it has one.
  QMetaObject::Connection ownerGone_;
  View *panel_ = nullptr;
};
