#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"

class Label;

// The bar over a navigation stack: the top screen's title in the middle, a
// back button ("返回" after a chevron) at the left while there is a screen to
// go back to, and the screen's own buttons at either end; its left button
// takes the back button's place. Its background reaches up under the status
// bar's strip; the items sit in the row below.
class NavigationBar : public View {
  Q_OBJECT

 public:
  // The row the items sit in.
  static constexpr double kRowHeight = 44.0;
  // The whole bar, the status bar's strip included.
  static constexpr double kHeight = StatusBar::kHeight + kRowHeight;

  explicit NavigationBar(QWidget *parent = nullptr);

  QString title() const;
  void setTitle(const QString &title);

  // A picture stretched over the whole bar, over its background colour; a
  // null image shows the colour alone.
  Image backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(const Image &image);
  // The title's look (bold 17 points, black by default).
  QFont titleFont() const;
  void setTitleFont(const QFont &font);
  QColor titleColor() const;
  void setTitleColor(const QColor &color);

  bool backShown() const { return backShown_; }
  void setBackShown(bool shown);
  Button *backButton() const { return backButton_; }

  // Shows `button` at the right end in place of the one shown before, which
  // is hidden but not deleted: its screen owns it. nullptr shows none.
  void setRightButton(Button *button);
  Button *rightButton() const { return rightButton_; }
  // The same at the left end; the back button stays hidden while one shows.
  void setLeftButton(Button *button);
  Button *leftButton() const { return leftButton_; }

  // A tap on the back button.
  std::function<void()> onBackTapped;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutItems();
  // Puts a screen's button into the bar in place of `slot`'s.
  void replaceItem(QPointer<Button> &slot, Button *button);

  Label *titleLabel_;
  Button *backButton_;
  QPointer<Button> rightButton_;
  QPointer<Button> leftButton_;
  bool backShown_ = false;
  Image backgroundImage_;
};
