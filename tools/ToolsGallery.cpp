#include "tools/ToolsGallery.h"

#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "tools/BMWaveButton.h"
#include "tools/ComBoxView.h"
#include "tools/PictureViewsGallery.h"
#include "tools/RefreshAndPagesGallery.h"
#include "tools/SpareNavigationGallery.h"
#include "tools/SpareToolsGallery.h"
#include "tools/UIButton+UIButtonTimer.h"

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

// Two area boxes of one form: the first shut, the second open on its cities.
double toolsGalleryComBoxes(View &box) {
  const double width = box.bounds().width() - 30;
  const QVariantList cities = {QVariantMap{{"areaName", QStringLiteral("杭州市")}},
                               QVariantMap{{"areaName", QStringLiteral("宁波市")}},
                               QVariantMap{{"areaName", QStringLiteral("温州市")}},
                               QVariantMap{{"areaName", QStringLiteral("嘉兴市")}}};
  ComBoxView *open = nullptr;
  for (const double y : {10.0, 60.0}) {
    auto *combo = new ComBoxView(QRectF(15, y, width, 40));
    combo->setArrowImgName(QStringLiteral("down_dark0"));
    combo->setTitlesList(cities);
    combo->setSupView(&box);
    combo->setTableHeight(160);
    combo->defaultSettings();
    box.addSubview(combo);
    open = combo;
  }
  open->tapAction();
  return 60 + 40 + 160 + 10;
}

// A code button waiting for its touch, and one counting down.
double toolsGalleryCodeButtons(View &box) {
  const double width = (box.bounds().width() - 45) / 2;
  Button *buttons[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto *button = new Button(QRectF(15 + i * (width + 15), 10, width, 40));
    button->setBackgroundColor(QColor(0xF9, 0x6C, 0x00));
    button->setTitleColor(Qt::white);
    button->setTitleFont(Font::systemFont(14));
    button->setCornerRadius(4);
    UIButtonTimer::setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(
        *button, 12, QString(), QString(), {}, {});
    box.addSubview(button);
    buttons[i] = button;
  }
  UIButtonTimer::startTiming(*buttons[1]);
  return 60;
}

}  // namespace

Button *ToolsGallery::addButton(View &box, const QString &title, const QRectF &frame) {
  auto *button = new Button(frame);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::systemFont(14));
  button->setBackgroundColor(QColor(0xF9, 0x6C, 0x00));
  button->setCornerRadius(4);
  box.addSubview(button);
  return button;
}

void ToolsGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("BMWaveButton"), toolsGalleryWaveButtons});
    ControlGallery::addSection({QStringLiteral("ComBoxView"), toolsGalleryComBoxes});
    ControlGallery::addSection({QStringLiteral("UIButtonTimer"), toolsGalleryCodeButtons});
    PictureViewsGallery::addSections();
    SpareNavigationGallery::addSections();
    SpareToolsGallery::addSections();
    RefreshAndPagesGallery::addSections();
    return true;
  }();
  (void)added;
}
