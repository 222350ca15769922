#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "tools/TitleBarDelegate.h"

class Button;
class Label;

// The orange bar, 44 points high, at the top of the screens: return button,
// title, optional search and home buttons; the search button turns it into a
// search field with a cancel button. Parts are found by tag.
class TitleBar : public View, public TextFieldDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kReturnTag = 100,
    kTitleTag = 101,
    kSearchTag = 102,
    kHomeTag = 103,
    kSearchFieldTag = 104,
    kCancelTag = 105,
    // A view the screen puts into the bar itself; hidden while searching.
    kScreenViewTag = 11,
  };

  // A bar the width of the screen, with its parts. Title position 1 puts the
  // title at the left, anything else centres it.
  TitleBar(bool showHome, bool showSearch, int titlePos, QWidget *parent = nullptr);
  // The same, with a frame of its own; the parts still follow the screen width.
  TitleBar(const QRectF &frame, bool showHome, bool showSearch, int titlePos, QWidget *parent = nullptr);
  // A bare bar without parts.
  explicit TitleBar(const QRectF &frame, QWidget *parent = nullptr);

  void setTitle(const QString &title);
  void setLeftIsHiden(bool hidden);
  void setLeftWithImage_HighLightImage(const QString &image, const QString &highlightedImage);
  void setRightImage(const QString &image);
  // Makes the return button a text button at x 250, 70 wide.
  void setLeftText(const QString &text);
  QString getSearchText() const;
  TextField *searchTxt() const { return searchTxt_; }
  void setSearchTxt(TextField *field) { searchTxt_ = field; }

  // Not owned; forgotten when it goes.
  TitleBarDelegate *target() const;
  void setTarget(TitleBarDelegate *target);

  bool isShowSearch() const { return isShowSearch_; }
  bool isShowHome() const { return isShowHome_; }
  int titlePos() const { return titlePos_; }
  bool isSearching() const { return isSearching_; }

  // The bar's own controls.
  void returnAction();
  void homeAction();
  // Toggles search mode; does not call the target.
  void searchAction();
  void cancelAction();
  bool textFieldShouldReturn(TextField &field) override;

  // Search mode without keyboard and without the cancel button.
  void setSearchShow();
  void endSearching();
  void clearAction();

 private:
  void layoutTitleBar(const QRectF &frame);
  // Shows the search field in place of the title; with the keyboard and the
  // cancel button when the user asked for it.
  void enterSearch(bool focusWithCancel);
  void leaveSearch(bool resignKeyboard);
  void setPartHidden(int tag, bool hidden);

  WeakRef<TitleBarDelegate> target_;
  bool isShowSearch_ = false;
  bool isShowHome_ = false;
  int titlePos_ = 0;
  bool isSearching_ = false;
  TextField *searchTxt_ = nullptr;
};
