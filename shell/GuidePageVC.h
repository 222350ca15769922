#pragma once

#include "platform/ui/ViewController.h"

class ScrollView;

// Five full-screen pages shown until the user passes them once; the button
// on the last page builds the tab frame.
class GuidePageVC : public ViewController {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 5;
  static constexpr int kBeginButtonTag = 1005;

  explicit GuidePageVC(QObject *parent = nullptr);

  // The image file of page `page` (1 to 5) for a screen of that height: the
  // tall series only for exactly 568 points.
  static QString imageFileForPage(int page, double screenHeight);

  // The pages' scroll view: paging, one screen width per page.
  ScrollView *scrollView() const { return scrollView_; }
  int currentPage() const;
  // Clamped to the five pages: nothing lies past the last one.
  void scrollToPage(int page);

  // The last page's button.
  void begin();
  // An earlier tab frame: home, search, login and settings tabs, made the
  // window's root, with "isFirst" stored as when the guide is passed.
  void initTabBar();

 protected:
  void loadView() override;

 private:
  void initMainView();

  ScrollView *scrollView_ = nullptr;
};
