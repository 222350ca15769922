/*
 * Checks page-turn navigation: UIMyNavigationController, whose push and pop animate as a page
 * curl, and the UINavigationAnimation functions that turn pages on a plain NavigationController.
 * For each way in kWays and each orientation, the first test builds a stack of ColourPage screens
 * and runs the way's action. It then checks the stack, the screens returned, that no screen was
 * asked to appear animated, and, by pausing the overlay's animation halfway, that one page turns
 * from the side the orientation picks. The second test reads the Transition values directly.
 * PageCurlGalleryTest drives the sample gallery through its buttons and compares frames with
 * reference pictures.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QVariantAnimation>
#include <functional>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "shell/PageCurlGallery.h"
#include "shell/UIMyNavigationController.h"
#include "shell/UINavigationController+UINavigationAnimation.h"
#include "tests/support/Screenshots.h"

namespace {

// A page of one colour that notes how it was asked to appear.
class ColourPage : public ViewController {
 public:
  explicit ColourPage(QColor colour) : colour_(colour) {}
  // The animated flag of each viewWillAppear and viewWillDisappear call, in order; the page-turn
  // tests expect only false.
  QList<bool> appearances;

 protected:
  // A 320×480 view filled with one colour, so pixel reads can tell the pages apart.
  void loadView() override {
    auto *page = new View(QRectF(0, 0, 320, 480));
    page->setBackgroundColor(colour_);
    setView(page);
  }
  void viewWillAppear(bool animated) override { appearances.append(animated); }
  void viewWillDisappear(bool animated) override { appearances.append(animated); }

 private:
  QColor colour_;
};

const QColor kRoot(Qt::red);
const QColor kSecond(Qt::blue);
const QColor kThird(Qt::green);

// Visible direct children named as the transition overlay; a single turn should leave exactly one.
QList<QWidget *> shownOverlays(View &view) {
  QList<QWidget *> shown;
  for (QWidget *child :
       view.findChildren<QWidget *>(QLatin1String(Transition::kOverlayName), Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) shown.append(child);
  }
  return shown;
}

// One way of turning a page: what the stack holds before (after the root),
// what it does and what it should hold and answer after.
struct Way {
  const char *name;
  bool myController;  // UIMyNavigationController, else the plain stack with the category
  int pagesBefore;    // above the root: the second page, then the third
  bool curl;
  // Returns the controllers the call answered; a way whose call returns nothing gives an empty
  // list.
  std::function<QList<ViewController *>(NavigationController &, QList<ViewController *> &pages)> act;
  int pagesAfter;  // in the stack, the root included
  int answered;    // screens the call answers: the top ones of `pages`
};

QList<ViewController *> one(ViewController *controller) {
  // A pop that returned null gives an empty list rather than a list holding null.
  return controller != nullptr ? QList<ViewController *>{controller} : QList<ViewController *>{};
}

// For example, "my pop to the root" starts from root plus two pages, ends with one screen and
// answers both pages; "category pop" from two pages ends at two.
const Way kWays[] = {
    {"my push", true, 0, true,
     [](NavigationController &nav, QList<ViewController *> &pages) {
       pages.append(new ColourPage(kSecond));
       nav.pushViewController(pages.last(), true);
       return QList<ViewController *>{};
     },
     2, 0},
    {"my pop", true, 1, false,
     [](NavigationController &nav, QList<ViewController *> &) {
       return one(nav.popViewControllerAnimated(true));
     },
     1, 1},
    {"my pop to a screen", true, 2, false,
     [](NavigationController &nav, QList<ViewController *> &pages) {
       return nav.popToViewController(pages[0], true);
     },
     2, 1},
    {"my pop to the root", true, 2, false,
     [](NavigationController &nav, QList<ViewController *> &) {
       return nav.popToRootViewControllerAnimated(true);
     },
     1, 2},
    {"category push", false, 0, true,
     [](NavigationController &nav, QList<ViewController *> &pages) {
       pages.append(new ColourPage(kSecond));
       UINavigationAnimation::pushViewControllerWithPageCurl(nav, pages.last());
       return QList<ViewController *>{};
     },
     2, 0},
    {"category pop", false, 2, false,
     [](NavigationController &nav, QList<ViewController *> &) {
       UINavigationAnimation::popViewControllerWithPageUncurl(nav);
       return QList<ViewController *>{};
     },
     2, 0},
    {"category pop to the root", false, 2, false,
     [](NavigationController &nav, QList<ViewController *> &) {
       UINavigationAnimation::popToRootViewControllerWithPageUncurl(nav);
       return QList<ViewController *>{};
     },
     1, 0},
};

TEST(PageCurlNavigationTest, EveryPushAndPopTurnsOnePageFromTheSideOfTheOrientationAndNeverSlides) {
  for (const Way &way : kWays) {
    for (const int orientation :
         {kOrientationPortrait, kOrientationLandscapeLeft, kOrientationLandscapeRight}) {
      SCOPED_TRACE(std::string(way.name) + " in orientation " + std::to_string(orientation));
      auto *root = new ColourPage(kRoot);
      NavigationController *nav =
          way.myController ? new UIMyNavigationController(root) : new NavigationController(root);
      nav->setInterfaceOrientation(orientation);
      View *view = nav->view();
      view->setFrame(QRectF(0, 0, 320, 480));
      view->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
      // Completing the root's appearance first makes it count as shown before any page is pushed.
      nav->beginAppearance(true, false);
      nav->endAppearance(true, false);
      QList<ViewController *> pages;  // above the root
      const QColor colours[] = {kSecond, kThird};
      for (int i = 0; i < way.pagesBefore; ++i) {
        pages.append(new ColourPage(colours[i]));
        // The qualified call skips virtual dispatch to UIMyNavigationController's override, so the
        // setup pushes turn no page.
        nav->NavigationController::pushViewController(pages.last(), false);
      }
      QList<ColourPage *> watched;
      for (ViewController *c : nav->viewControllers()) {
        watched.append(static_cast<ColourPage *>(c));
        // Clearing each record leaves only the calls made by the way's action to check.
        watched.last()->appearances.clear();
      }
      const QColor before = static_cast<ColourPage *>(nav->topViewController())->view()->backgroundColor();

      const QList<ViewController *> answered = way.act(*nav, pages);

      EXPECT_EQ(nav->viewControllers().size(), way.pagesAfter);
      // answered must be the last way.answered entries of pages: for "my pop" with one page,
      // pages.mid(0) is that page.
      EXPECT_EQ(answered, pages.mid(pages.size() - way.answered));
      // The new top is checked too; after a push it is the new page.
      watched.append(static_cast<ColourPage *>(nav->topViewController()));
      for (ColourPage *page : watched) {
        EXPECT_FALSE(page->appearances.contains(true)) << "a screen was asked to slide";
      }
      const QColor after = nav->topViewController()->view()->backgroundColor();

      // One page turn over the stack, of its duration.
      const QList<QWidget *> overlays = shownOverlays(*view);
      ASSERT_EQ(overlays.size(), 1);
      auto *animation = overlays[0]->findChild<QVariantAnimation *>();
      ASSERT_NE(animation, nullptr);
      // 500 and 600 ms match the 0.5 and 0.6 seconds of the transitions read in the next test.
      EXPECT_EQ(animation->duration(), way.myController ? 500 : 600);
      EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::Linear);

      // Halfway: at the bottom corner of its side the page has lifted off
      // the new look (a curl) or still shows the old one (an uncurl); the
      // other bottom corner shows neither there.
      QCoreApplication::processEvents();
      ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
      animation->pause();
      // Halfway is 250 ms for the controller and 300 ms for the category functions.
      animation->setCurrentTime(animation->duration() / 2);
      const QImage halfway = overlays[0]->grab().toImage();
      // Only LandscapeLeft turns from the left; the other orientations turn from the right, as in
      // the next test's table.
      const bool fromLeft = orientation == kOrientationLandscapeLeft;
      // Both corners lie 2 to 3 pixels inside the 320×480 page's bottom edge.
      const QPoint sideCorner(fromLeft ? 2 : 317, 477);
      const QPoint otherCorner(fromLeft ? 317 : 2, 477);
      // A curl shows the new page under the lifted corner; an uncurl still shows the old one.
      const QColor uncovered = way.curl ? after : before;
      EXPECT_EQ(halfway.pixelColor(sideCorner), uncovered);
      EXPECT_NE(halfway.pixelColor(otherCorner), uncovered);
      delete view;
    }
  }
}

TEST(PageCurlNavigationTest, TheTurnsAreMadeAsTheTableSays) {
  // No root is needed: only the transitions and the rotation answer are read.
  UIMyNavigationController nav(nullptr);
  const struct {
    int orientation;
    Transition::Subtype side;
  } cases[] = {{kOrientationPortrait, Transition::Subtype::FromRight},
               {kOrientationPortraitUpsideDown, Transition::Subtype::FromRight},
               {kOrientationLandscapeRight, Transition::Subtype::FromRight},
               {kOrientationLandscapeLeft, Transition::Subtype::FromLeft}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.orientation);
    nav.setInterfaceOrientation(c.orientation);
    const Transition push = nav.createPushAnimation();
    const Transition pop = nav.createPopAnimation();
    EXPECT_EQ(push.type, Transition::Type::PageCurl);
    EXPECT_EQ(pop.type, Transition::Type::PageUnCurl);
    for (const Transition &turn : {push, pop}) {
      EXPECT_EQ(turn.subtype, c.side);
      EXPECT_EQ(turn.duration, 0.5);
      EXPECT_EQ(turn.timing, Transition::Timing::Linear);
      EXPECT_FALSE(turn.didStop);
    }
    // pageTurn takes the duration it is given and picks the same side as the controller.
    const Transition category = UINavigationAnimation::pageTurn(nav, true, 0.6);
    EXPECT_EQ(category.subtype, c.side);
    EXPECT_EQ(category.duration, 0.6);
  }
  // Of the orientation values 1 to 4, only kOrientationPortrait is accepted.
  for (const int orientation : {1, 2, 3, 4}) {
    EXPECT_EQ(nav.shouldAutorotateToInterfaceOrientation(orientation), orientation == kOrientationPortrait);
  }
}

}  // namespace

namespace {

// Returns the first visible button whose normal title matches, or null; hidden buttons are
// skipped, so only the shown page's buttons can be found.
Button *buttonTitled(QWidget *within, const QString &title) {
  for (Button *button : within->findChildren<Button *>()) {
    if (button->titleForState(Button::Normal) == title && button->isVisible()) return button;
  }
  return nullptr;
}

// The gallery's two buttons, and a page of each way turned halfway,
// photographed at the widths the screens lay out for.
TEST(PageCurlGalleryTest, OpensTheSamplePagesAndTurnsThem) {
  // The screen size is saved here and restored at the end.
  const QSize original = ApplicationWindow::screenSize();
  // The gallery sections are added before any gallery is created.
  PageCurlGallery::addSections();
  ApplicationWindow &window = ApplicationWindow::shared();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *gallery = new ControlGallery();
    ViewController::setRootViewController(gallery);
    const struct {
      const char *opener;
      const char *name;
      int milliseconds;
    } ways[] = {{"翻页导航控制器", "my-controller", 500}, {"翻页推入与弹出", "category", 600}};
    for (const auto &way : ways) {
      SCOPED_TRACE(way.name);
      // Instant animations let the gallery's presentation finish at once; they are switched off
      // before the page turn so it runs as a real animation that can be paused.
      View::setAnimationsInstant(true);
      Button *opener = buttonTitled(gallery->view(), QString::fromUtf8(way.opener));
      ASSERT_NE(opener, nullptr);
      if (std::string(way.name) == "my-controller") {
        auto *section = qobject_cast<View *>(opener->parentWidget());
        ASSERT_NE(section, nullptr);
        // Only the page-curl controller's section is compared with a reference picture.
        EXPECT_TRUE(matchesReferencePicture(section->renderImage(),
                                            QStringLiteral("gallery-page-curl-%1").arg(width)));
      }
      // Emitting the signal runs the button's action without a mouse click.
      emit opener->touchUpInside();
      auto *navigation = qobject_cast<NavigationController *>(gallery->presentedViewController());
      ASSERT_NE(navigation, nullptr);
      // The gallery must present the page-curl controller for that opener and a plain navigation
      // controller for the other.
      EXPECT_EQ(qobject_cast<UIMyNavigationController *>(navigation) != nullptr,
                std::string(way.name) == "my-controller");
      QCoreApplication::processEvents();

      View::setAnimationsInstant(false);
      Button *next = buttonTitled(navigation->view(), QStringLiteral("翻到下一页"));
      ASSERT_NE(next, nullptr);
      emit next->touchUpInside();
      EXPECT_EQ(navigation->viewControllers().size(), 2);
      const QList<QWidget *> overlays = shownOverlays(*navigation->view());
      ASSERT_EQ(overlays.size(), 1);
      auto *animation = overlays[0]->findChild<QVariantAnimation *>();
      ASSERT_NE(animation, nullptr);
      EXPECT_EQ(animation->duration(), way.milliseconds);
      QCoreApplication::processEvents();
      animation->pause();
      // Two fifths of the turn: 200 ms for the controller, 240 ms for the category functions.
      animation->setCurrentTime(animation->duration() * 2 / 5);
      EXPECT_TRUE(matchesReferencePicture(overlays[0]->grab().toImage(),
                                          QStringLiteral("page-curl-%1-%2").arg(way.name).arg(width)));
      // Jumping to the end finishes the turn before the page is turned back.
      animation->setCurrentTime(animation->duration());

      // Back to the first page, then closed.
      View::setAnimationsInstant(true);
      Button *back = buttonTitled(navigation->view(), QStringLiteral("翻回第一页"));
      ASSERT_NE(back, nullptr);
      emit back->touchUpInside();
      EXPECT_EQ(navigation->viewControllers().size(), 1);
      QCoreApplication::processEvents();
      Button *close = buttonTitled(navigation->view(), QStringLiteral("关闭"));
      ASSERT_NE(close, nullptr);
      emit close->touchUpInside();
      EXPECT_EQ(gallery->presentedViewController(), nullptr);
      QCoreApplication::processEvents();
    }
    // The root screen is cleared so the next width starts from a new gallery.
    ViewController::setRootViewController(nullptr);
  }
  View::setAnimationsInstant(false);
  ApplicationWindow::setScreenSize(original);
}

}  // namespace
