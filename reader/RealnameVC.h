#pragma once

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class ImageView;
class Label;
class ScrollView;
class TitleBar;

// "实名返档": files a pre-opened number under the identity of its new
// holder. The agent types the number, reads the holder's ID card through the
// process-wide reader manager, may add a remark and confirms; the screen then
// sends the filing ("qm0039") and shows the server's answer. The identity
// lives only in the labels and the photo. Leaving keeps the reader connected
// for the next filing.
class RealnameVC : public PushedScreen,
                   public TextFieldDelegate,
                   public TextViewDelegate,
                   public AlertViewDelegate,
                   public HttpBackDelegate {
  Q_OBJECT

 public:
  static inline const QString kRemarkPlaceholder = QStringLiteral("备注(选填)");
  static constexpr int kConfirmTag = 288;
  static constexpr double kRemarkLift = 200;
  static constexpr int kShortOverlayMs = 2500;

  explicit RealnameVC(QObject *parent = nullptr);

  TextField *fanNumTextFiled() const { return fanNumTextFiled_; }
  Button *getIdCradBtn() const { return getIdCradBtn_; }
  Label *nameLabel() const { return nameLabel_; }
  Label *idCardLabel() const { return idCardLabel_; }
  Label *idCardAddress() const { return idCardAddress_; }
  ImageView *photoImageView() const { return photoImageView_; }
  TextView *remarkTextFild() const { return remarkTextFild_; }
  Button *realBtn() const { return realBtn_; }
  Label *messageLabel() const { return messageLabel_; }
  ScrollView *scrollView() const { return scrollView_; }

  // Actions.
  void cardReaderRead();
  void sureFangDangEven();
  // Work.
  void read();
  void sureFangDang();
  // Shows an identity record of the reader manager.
  void showIdentity(const QVariantMap &record);

  // Two-key triple-DES decryption of the data's whole 8-byte blocks (its
  // length counted modulo 65536) into zeros of the data's length, read as
  // UTF-8 text. Nothing without 16 key bytes; a longer key uses its first 16.
  static QString Decdata_byKey(const QByteArray &data, const QByteArray &key);

  // Overlays and alerts on the window, as the opening screen's: a text
  // overlay that stays until hidden, in place of every other.
  void showHUDWithMSG(const QString &text);
  // Hides every overlay at once.
  void hideCurrentHUD();
  // An alert with the title, message, delegate and tag, the cancel button
  // first and then the others in order.
  void showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
      const QString &cancelButtonTitle, const QStringList &otherButtonTitles);

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  // TextFieldDelegate
  bool textFieldShouldReturn(TextField &textField) override;
  // TextViewDelegate
  bool textView_shouldChangeTextInRange_replacementText(TextView &textView, int location, int length,
                                                        const QString &text) override;
  void textViewDidBeginEditing(TextView &textView) override;
  void textViewDidEndEditing(TextView &textView) override;
  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  Label *valueLabel(View *row, double width);
  View *framedRow(double y, double height, const QString &caption);
  void closeKeyboards();
  // Whether a holder is shown to file under; if not, says so in an overlay.
  bool identityShown();
  // Shortens the form by `lift` points from its full height, for the keyboard.
  void liftRemark(double lift);
  void ShowProgressHUDwithMessage(const QString &text);
  void showAlert(const QString &message);

  TitleBar *titleBar_ = nullptr;
  ScrollView *scrollView_ = nullptr;
  Label *BlootLabel_ = nullptr;
  TextField *fanNumTextFiled_ = nullptr;
  Button *getIdCradBtn_ = nullptr;
  Label *messageLabel_ = nullptr;
  Label *nameLabel_ = nullptr;
  Label *idCardLabel_ = nullptr;
  Label *idCardAddress_ = nullptr;
  ImageView *photoImageView_ = nullptr;
  TextView *remarkTextFild_ = nullptr;
  Button *realBtn_ = nullptr;
  double remarkLift_ = 0;
};
