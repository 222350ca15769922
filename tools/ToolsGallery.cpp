#include "tools/ToolsGallery.h"

#include "platform/ui/ControlGallery.h"
#include "platform/ui/View.h"
#include "tools/BMWaveButton.h"

namespace {

// Two waving buttons on a coloured band, so the rings show: type 0 with a
// picture, and type 2 with the shading strips and a rim.
double toolsGalleryWaveButtons(View &box) {
  const double width = box.bounds().width();
  const double height = 220;
  box.setBackgroundColor(QColor(0x2E, 0x86, 0xDE));
  auto *picture = new BMWaveButton(0, QStringLiteral("icon"));
  picture->setFrame(QRectF(width / 4 - 40, 70, 80, 80));
  box.addSubview(picture);
  picture->StartWave();

  auto *shaded = new BMWaveButton(2);
  shaded->setFrame(QRectF(3 * width / 4 - 40, 70, 80, 80));
  shaded->setBackgroundColor(QColor(0xF9, 0x6C, 0x00));
  shaded->setDisplayShading(true);
  shaded->setBorderSize(3);
  box.addSubview(shaded);
  shaded->StartWave();
  return height;
}

}  // namespace

void ToolsGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("BMWaveButton"), toolsGalleryWaveButtons});
    return true;
  }();
  (void)added;
}
