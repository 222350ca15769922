#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/WeakRef.h"
#include "platform/ui/AlertViewDelegate.h"

class QPushButton;
class QVBoxLayout;
class TextField;

// A message box over the key window with a title, a message and buttons. The
// cancel button, when there is one, has index 0 and the other buttons follow.
// show() returns at once; the delegate hears of the tapped button later. The
// alert deletes itself once dismissed.
class AlertView : public QWidget {
  Q_OBJECT
 public:
  AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
            const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
  ~AlertView() override;

  void show();
  // As if the button had been tapped: the delegate is told, then the alert goes.
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  QString title() const { return title_; }
  QString message() const { return message_; }
  int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  QString buttonTitleAtIndex(int index) const { return buttonTitles_.value(index); }
  QPushButton *buttonAtIndex(int index) const { return buttons_.value(index); }
  AlertViewDelegate *delegate() const { return delegate_.get(); }

  // Default: title, message and buttons; PlainTextInput adds one text field
  // under the message.
  enum class Style { Default, PlainTextInput };
  Style alertViewStyle() const { return style_; }
  void setAlertViewStyle(Style style);
  // The style's text field at that index; nullptr when it has none there.
  TextField *textFieldAtIndex(int index) const;

  // Alerts on screen, oldest first.
  static QList<AlertView *> visibleAlerts();
  // The newest alert with this tag on screen, or nullptr.
  static AlertView *visibleAlertWithTag(int tag);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void buildContent();
  // Sizes the box to its content and centres it.
  void placeBox();

  QString title_;
  QString message_;
  WeakRef<AlertViewDelegate> delegate_;
  QStringList buttonTitles_;
  QList<QPushButton *> buttons_;
  QWidget *box_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  TextField *textField_ = nullptr;
  Style style_ = Style::Default;
  bool hasCancel_ = false;
  bool dismissed_ = false;
  int tag_ = 0;
};
