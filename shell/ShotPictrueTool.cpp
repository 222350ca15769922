/*
 * Captures the key window as one image and stores it twice: in the photo album and as a PNG in the
 * Documents folder. It then lays a fading black view over the window, and the caller's callback
 * runs right away, before the fade ends. The second helper presents the platform's image picker
 * from a given screen and hands the choice to that screen when it implements the picker delegate.
 */
#include "shell/ShotPictrueTool.h"

#include <QSaveFile>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

QString ShotPictrueTool::shot_finishBlock(const QString &fileName, const std::function<void()> &done) {
  ApplicationWindow &window = ApplicationWindow::keyWindow();
  const QImage picture = window.grab().toImage();
  PhotoAlbum::saveImage(picture);

  const QString name = fileName.isEmpty() ? QString::fromUtf8(kDefaultFileName) : fileName;
  const QString path = Paths::inDocuments(name);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any earlier file of that name untouched. The album copy has already been saved either
  // way.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit()) {
    Log::info(QStringLiteral("截屏路径打印: %1").arg(path));
  } else {
    Log::info(QStringLiteral("截屏保存失败: %1").arg(path));
  }

  // The camera's flash: black over the whole window, fading out.
  auto *flash = new View(QRectF(QPointF(0, 0), QSizeF(window.size())), &window);
  flash->setObjectName(QString::fromUtf8(kFlashName));
  flash->setBackgroundColor(Qt::black);
  flash->show();
  flash->raise();
  // The guard lets the completion skip deletion when the flash view is already gone.
  QPointer<View> guard(flash);
  View::animateWithDuration_animations_completion(
      0.5, [flash] { flash->setAlpha(0); },
      [guard](bool) {
        if (guard) guard->deleteLater();
      });
  if (done) done();
  return name;
}

void ShotPictrueTool::gotoPotoLibrary(ViewController &controller) {
  auto *picker = new ImagePickerController();
  using Source = ImagePickerController::SourceType;
  // When the library is not available, the picker keeps its default source and media types.
  if (ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary)) {
    picker->setSourceType(Source::PhotoLibrary);
    picker->setMediaTypes(ImagePickerController::availableMediaTypesForSourceType(Source::PhotoLibrary));
  }
  // A screen that is not a picker delegate makes the cast yield null, so the picker gets a null
  // delegate.
  picker->setDelegate(dynamic_cast<ImagePickerControllerDelegate *>(&controller));
  picker->setAllowsEditing(true);
  controller.presentViewController_animated_completion(picker, true);
  // A screen that cannot present (it presents already, or is not shown) leaves the picker to us.
  if (picker->presentingViewController() == nullptr) delete picker;
}
