/*
 * Checks that the control gallery's share button brings up the share sheet and its backdrop on the
 * key window, and that tapping cancel removes both. Animations are made instant for the test, then
 * restored together with the root controller at the end.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "catalog/CatalogGallery.h"
#include "catalog/ShareView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/View.h"
#include "tests/support/FingerOnWindow.h"

namespace {

View *onGalleryWindow(int tag) { return viewWithTag(&ApplicationWindow::keyWindow(), tag); }

// The gallery's button brings the share sheet up over the window; its
// "取消" takes it away again.
TEST(CatalogGalleryTest, TheShareSheetOpensFromTheGallery) {
  ApplicationWindow &window = ApplicationWindow::shared();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  View::setAnimationsInstant(true);
  CatalogGallery::addSections();
  auto *gallery = new ControlGallery();
  ViewController::setRootViewController(gallery);
  Button *open = nullptr;
  // The button is found by its title; if several match, the last one is taken.
  for (Button *button : gallery->view()->findChildren<Button *>()) {
    if (button->currentTitle() == "分享到") open = button;
  }
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(onGalleryWindow(ShareView::kSheetTag), nullptr);
  emit open->touchUpInside();
  ASSERT_NE(onGalleryWindow(ShareView::kSheetTag), nullptr);
  ASSERT_NE(onGalleryWindow(ShareView::kBackdropTag), nullptr);

  View *cancel = onGalleryWindow(ShareView::kCancelTag);
  ASSERT_NE(cancel, nullptr);
  tapIn(cancel, QRectF(cancel->rect()).center());
  // Removal is polled, since the views may not go at once.
  EXPECT_TRUE(QTest::qWaitFor([] {
    return onGalleryWindow(ShareView::kSheetTag) == nullptr &&
           onGalleryWindow(ShareView::kBackdropTag) == nullptr;
  }));
  ViewController::setRootViewController(nullptr);
  View::setAnimationsInstant(false);
}

}  // namespace
