#pragma once

#include <QPointer>

#include "platform/WeakRef.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class Button;
class QVariantAnimation;

// A search field on a bar, as on the phone: a white rounded field with a
// magnifier at the left and a clear button while editing, over the bar's own
// background view, with an optional "取消" button at the right. The keyboard
// shows a search key, which goes to the delegate.
class SearchBar : public View, private TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kDefaultHeight = 44;

  // As wide as the screen, kDefaultHeight high.
  explicit SearchBar(QWidget *parent = nullptr);
  explicit SearchBar(const QRectF &frame, QWidget *parent = nullptr);
  ~SearchBar() override;

  QString text() const;
  // The delegate is not told of text set here.
  void setText(const QString &text);
  QString placeholder() const;
  void setPlaceholder(const QString &placeholder);

  bool showsCancelButton() const { return showsCancelButton_; }
  void setShowsCancelButton(bool shows) { setShowsCancelButton_animated(shows, false); }
  // Animated, the button slides in from the right as the field narrows.
  void setShowsCancelButton_animated(bool shows, bool animated);

  // The colour of the bar's background view; invalid (the default) leaves
  // the bar's own grey.
  QColor barTintColor() const { return barTintColor_; }
  void setBarTintColor(const QColor &color);

  SearchBarDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SearchBarDelegate *delegate) { delegate_ = delegate; }

  // Editing is the field's: these ask and answer as TextField does.
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;

  // What the bar is made of, for screens that restyle it. The background
  // view fills the bar under everything; a screen may recolour, hide or
  // remove it (null once it is deleted).
  ImageView *backgroundView() const { return backgroundView_; }
  TextField *textField() const { return field_; }
  Button *cancelButton() const { return cancelButton_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  bool textFieldShouldBeginEditing(TextField &field) override;
  void textFieldDidBeginEditing(TextField &field) override;
  void textFieldDidEndEditing(TextField &field) override;
  bool textFieldShouldReturn(TextField &field) override;

  void layoutBar();
  double cancelButtonWidth() const;

  QPointer<ImageView> backgroundView_;
  TextField *field_;
  Button *cancelButton_;
  QVariantAnimation *cancelAnimation_;
  WeakRef<SearchBarDelegate> delegate_;
  QColor barTintColor_;
  bool showsCancelButton_ = false;
  // 0 with the cancel button out of sight, 1 fully in.
  double cancelShown_ = 0;
  // Set while text is set from code, which the delegate does not hear of.
  bool settingText_ = false;
};
