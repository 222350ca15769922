/*
 * Checks the picture-view gallery sections at the screen widths 320, 375 and 414. The main server
 * setting is pointed at a local DevServer so the remote images download from it, and the code
 * waits until all six have finished. Each flipper section, the photo strips and the remote-picture
 * section are then rendered and compared with stored reference pictures named after the section
 * and width. The original server setting, screen size and animation timing are restored at the
 * end.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/Screenshots.h"
#include "tools/DwlPageFlipper.h"
#include "tools/PhotoScrollView.h"
#include "tools/PictureViewsGallery.h"
#include "tools/RemoteImageView.h"

namespace {

// The picture views' sections against a stand-in server, photographed at
// the widths the screens lay out for.
TEST(PictureViewsGalleryTest, ShowsFlippersStripsAndRemotePictures) {
  devserver::DevServer server;
  // start must return a positive value for the test to go on.
  ASSERT_GT(server.start(), 0);
  const QString configured = Config::shared().value("server/main_production");
  // Points remote images at the local server; the earlier value is saved above and put back at the
  // end.
  Config::shared().set("server/main_production", server.baseUrl());
  EXPECT_EQ(PictureViewsGallery::serverBase(), server.baseUrl());
  View::setAnimationsInstant(true);
  const QSize original = ApplicationWindow::screenSize();
  // Sections are added once and reused by each gallery built in the loop.
  PictureViewsGallery::addSections();
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();  // goes with its view
    View *view = gallery->view();
    const QList<DwlPageFlipper *> flippers = view->findChildren<DwlPageFlipper *>();
    ASSERT_EQ(flippers.size(), 2);
    const QList<RemoteImageView *> remotes = view->findChildren<RemoteImageView *>();
    // Four in the remote strip, two on their own.
    ASSERT_EQ(remotes.size(), 6);
    // Waits up to 15 seconds until no remote view is still downloading.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (RemoteImageView *remote : remotes) {
            if (remote->isDownloading()) return false;
          }
          return true;
        },
        15000));
    // Lets finished downloads reach their views before the sections are rendered.
    QCoreApplication::processEvents();
    const QString names[] = {"flip", "push"};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(flippers[i]->currentPage(), 1);
      auto *section = qobject_cast<View *>(flippers[i]->parentWidget());
      ASSERT_NE(section, nullptr);
      EXPECT_TRUE(matchesReferencePicture(section->renderImage(),
                                          QStringLiteral("gallery-flipper-%1-%2").arg(names[i]).arg(width)));
    }
    auto *strips = qobject_cast<View *>(view->findChildren<PhotoScrollView *>().first()->parentWidget());
    EXPECT_TRUE(
        matchesReferencePicture(strips->renderImage(), QStringLiteral("gallery-photo-strips-%1").arg(width)));
    auto *pictures = qobject_cast<View *>(remotes.last()->parentWidget());
    EXPECT_TRUE(matchesReferencePicture(pictures->renderImage(),
                                        QStringLiteral("gallery-remote-images-%1").arg(width)));
    // The last remote view shows the defaultImage.png placeholder, while the fifth holds a 750 x
    // 200 image.
    EXPECT_EQ(remotes.last()->imageView()->image().bitmap(), Image::named("defaultImage.png").bitmap());
    EXPECT_EQ(remotes[4]->imageView()->image().size(), QSizeF(750, 200));
    delete view;
  }
  ApplicationWindow::setScreenSize(original);
  View::setAnimationsInstant(false);
  Config::shared().set("server/main_production", configured);
}

}  // namespace
