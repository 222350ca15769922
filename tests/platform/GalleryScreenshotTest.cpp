#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/Screenshots.h"

// The whole gallery, top to bottom, at the widths the screens lay out for,
// against its reference pictures.
TEST(GalleryScreenshotTest, EverySectionAtEachWidth) {
  const QSize original = ApplicationWindow::screenSize();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    view->show();
    ScrollView *scroll = gallery->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize().width(), width);
    EXPECT_GT(scroll->contentSize().height(), 667);
    const QImage page = scroll->contentView()->renderImage();
    EXPECT_TRUE(matchesReferencePicture(page, QStringLiteral("gallery-%1").arg(width)));
    delete view;
  }
  ApplicationWindow::setScreenSize(original);
}
