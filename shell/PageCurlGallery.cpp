/*
 * Adds one section to the control gallery whose two buttons each present a new navigation stack of
 * sample pages. The `category` flag picks the stack and the calls: when true, a plain
 * NavigationController is turned with the UINavigationAnimation page-curl calls; when false, a
 * UIMyNavigationController is turned with the ordinary animated push and pop. Page 1 pushes page 2
 * with the same flag, page 2 pops back, and either page can dismiss the whole stack.
 */
#include "shell/PageCurlGallery.h"

#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "shell/UIMyNavigationController.h"
#include "shell/UINavigationController+UINavigationAnimation.h"
#include "tools/ToolsGallery.h"

namespace {

// The toolbox galleries' action button, its title a size larger.
Button *pageCurlGalleryButton(const QString &title, const QRectF &frame, View *box) {
  // The toolbox gallery builds and places the button in the box; setting size 15 afterwards
  // replaces the title font it was given.
  Button *button = ToolsGallery::addButton(*box, title, frame);
  button->setTitleFont(Font::systemFont(15));
  return button;
}

// A sample page: its number in large type on its own colour, a button that
// turns to the next page (the first page only), buttons that turn back and
// one that closes the whole stack.
class PageCurlSample : public ViewController {
 public:
  // `page_` is 1 for the root page and 2 for the pushed one; `category_` selects the page-curl
  // calls (true) or the stack's own push and pop (false).
  PageCurlSample(int page, bool category) : page_(page), category_(category) {}

 protected:
  void viewDidLoad() override {
    View *page = view();
    const double width = page->bounds().width();
    // Page 1 gets one background colour and every other page another, so that a turn between them
    // shows.
    page->setBackgroundColor(page_ == 1 ? QColor(0xFF, 0xF1, 0xE8) : QColor(0xE3, 0xF0, 0xFF));
    auto *title = new Label(QRectF(0, 120, width, 60), page);
    title->setText(QStringLiteral("第 %1 页").arg(page_));
    title->setFont(Font::boldSystemFont(36));
    title->setTextAlignment(Qt::AlignHCenter);
    auto *way = new Label(QRectF(0, 180, width, 30), page);
    // Names the way of turning that this stack uses, following `category_`.
    way->setText(category_ ? QStringLiteral("UINavigationAnimation")
                           : QStringLiteral("UIMyNavigationController"));
    way->setTextAlignment(Qt::AlignHCenter);
    way->setTextColor(QColor(0x66, 0x66, 0x66));

    // `y` is the top of the next button: buttons are 44 high and 60 apart, so Close lands at 320
    // on page 1 and at 380 on page 2.
    double y = 260;
    if (page_ == 1) {
      pageCurlGalleryButton(QStringLiteral("翻到下一页"), QRectF(40, y, width - 80, 44), page)
          ->addTarget(
              Button::Event::TouchUpInside, [this] { next(); }, this);
      y += 60;
    } else {
      pageCurlGalleryButton(QStringLiteral("翻回上一页"), QRectF(40, y, width - 80, 44), page)
          ->addTarget(
              Button::Event::TouchUpInside, [this] { back(false); }, this);
      pageCurlGalleryButton(QStringLiteral("翻回第一页"), QRectF(40, y + 60, width - 80, 44), page)
          ->addTarget(
              Button::Event::TouchUpInside, [this] { back(true); }, this);
      y += 120;
    }
    // Close dismisses the presented navigation stack from either page, not only the current page.
    pageCurlGalleryButton(QStringLiteral("关闭"), QRectF(40, y, width - 80, 44), page)
        ->addTarget(
            Button::Event::TouchUpInside, [this] { dismissViewControllerAnimated_completion(true); }, this);
  }

 private:
  void next() {
    NavigationController *navigation = navigationController();
    // Outside a navigation stack the button does nothing.
    if (navigation == nullptr) return;
    // The second page keeps the same flag, so its back buttons turn the pages the same way.
    auto *second = new PageCurlSample(2, category_);
    if (category_) {
      UINavigationAnimation::pushViewControllerWithPageCurl(*navigation, second);
    } else {
      navigation->pushViewController(second, true);
    }
  }

  // With only two pages, both choices end on page 1; `toRoot` differs only in the call made.
  void back(bool toRoot) {
    NavigationController *navigation = navigationController();
    if (navigation == nullptr) return;
    if (category_) {
      if (toRoot) {
        UINavigationAnimation::popToRootViewControllerWithPageUncurl(*navigation);
      } else {
        UINavigationAnimation::popViewControllerWithPageUncurl(*navigation);
      }
    } else if (toRoot) {
      navigation->popToRootViewControllerAnimated(true);
    } else {
      navigation->popViewControllerAnimated(true);
    }
  }

  int page_;
  bool category_;
};

// Two buttons, one per way of turning pages; each opens the sample pages.
double pageCurlGallerySection(View &box) {
  // Two buttons side by side with 15 at the left, middle and right (45 in all); a box 375 wide
  // gives each button 165, with the second at x 195.
  const double width = (box.bounds().width() - 45) / 2;
  const QString titles[2] = {QStringLiteral("翻页导航控制器"), QStringLiteral("翻页推入与弹出")};
  for (int i = 0; i < 2; ++i) {
    const bool category = i == 1;
    auto *button = pageCurlGalleryButton(titles[i], QRectF(15 + i * (width + 15), 10, width, 44), &box);
    button->addTarget(
        Button::Event::TouchUpInside,
        [category] {
          // Each tap builds a fresh page and stack, so closing one and opening again starts over
          // at page 1.
          auto *first = new PageCurlSample(1, category);
          NavigationController *navigation =
              category ? new NavigationController(first) : new UIMyNavigationController(first);
          // Without a root view controller nothing is presented.
          if (ViewController *root = ViewController::rootViewController()) {
            root->presentViewController_animated_completion(navigation, true);
          }
        },
        button);
  }
  // The section's height: 10 above the button, the button's 44, and 10 below.
  return 64;
}

}  // namespace

void PageCurlGallery::addSections() {
  // The function-local static's initialiser runs the lambda only on the first call, so repeated
  // calls add the section once.
  static const bool added = [] {
    ControlGallery::addSection(
        {QStringLiteral("UIMyNavigationController / UINavigationAnimation"), pageCurlGallerySection});
    return true;
  }();
  (void)added;
}
