#pragma once

#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/TableViewHeaderFooterView.h"

class Button;
class ImageView;
class MyHeader;

// Told when the heading of a collapsible section is tapped.
class MyHeaderDelegate : public virtual Trackable {
 public:
  virtual ~MyHeaderDelegate() = default;
  virtual void myHeaderDidSelectedHeader(MyHeader &header) = 0;
};

// A collapsible section heading 35 points high across the screen: white, a
// hairline at the bottom, an up or down arrow at the right and one button
// over the whole heading. The screen flips its own state when told of a tap
// and then sets isOpen.
class MyHeader : public TableViewHeaderFooterView {
  Q_OBJECT

 public:
  static constexpr double kHeight = 35;
  static constexpr const char *kOpenArrow = "btn_content_up_n.png";
  static constexpr const char *kClosedArrow = "btn_content_down_n.png";

  explicit MyHeader(const QString &reuseIdentifier, QWidget *parent = nullptr);

  bool isOpen() const { return isOpen_; }
  void setIsOpen(bool open);
  qint64 section() const { return section_; }
  void setSection(qint64 section) { section_ = section; }

  MyHeaderDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(MyHeaderDelegate *delegate) { delegate_ = delegate; }

  ImageView *imageView() const { return imageView_; }
  Button *button() const { return button_; }
  View *hairline() const { return hairline_; }

  void clickButton();
  // Hide or show the arrow together with the button.
  void setRightHidden();
  void setRightShow();

 private:
  bool isOpen_ = false;
  qint64 section_ = 0;
  WeakRef<MyHeaderDelegate> delegate_;
  ImageView *imageView_ = nullptr;
  Button *button_ = nullptr;
  View *hairline_ = nullptr;
};
