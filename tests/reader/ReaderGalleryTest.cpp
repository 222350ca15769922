/*
 * Renders the control gallery at 320 and 375 points wide. At each width it checks for exactly one
 * device list, full width and 90 high, with three rows whose first device is named KT8000,
 * matching a reference picture for that width. Calling addSections twice must not add a second
 * list. The screen size is left at 375 by 667 afterwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/TableView.h"
#include "reader/BLEDeviceListView.h"
#include "reader/ReaderGallery.h"
#include "tests/support/Screenshots.h"

namespace {

// The list of found devices in the gallery, at the phone widths.
TEST(ReaderGalleryTest, ShowsTheDeviceListWithThreeDevices) {
  ReaderGallery::addSections();
  ReaderGallery::addSections();  // a second call adds nothing
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();
    View *view = gallery->view();
    const QList<BLEDeviceListView *> lists = view->findChildren<BLEDeviceListView *>();
    ASSERT_EQ(lists.size(), 1);
    BLEDeviceListView *list = lists.first();
    EXPECT_EQ(list->frame(), QRectF(0, 0, width, 90));
    EXPECT_EQ(list->deviceTable()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(list->deviceList().first().toMap().value("name"), "KT8000");
    EXPECT_TRUE(
        matchesReferencePicture(list->renderImage(), QStringLiteral("gallery-device-list-%1").arg(width)));
    delete view;
  }
  ApplicationWindow::setScreenSize(QSize(375, 667));
}

}  // namespace
