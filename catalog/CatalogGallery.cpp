#include "catalog/CatalogGallery.h"

#include "catalog/ShareView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace {

// The share sheet lies over the whole window, so the gallery shows the button
// that brings it up.
double catalogGalleryShareSheet(View &box) {
  constexpr double kHeight = 60;
  auto *open = new Button(QRectF(15, 10, box.bounds().width() - 30, 40));
  open->setBackgroundColor(QColor(0xF9, 0x6C, 0x00));
  open->setTitle(QStringLiteral("分享到"));
  open->setTitleColor(Qt::white);
  open->setTitleFont(Font::systemFont(16));
  open->addTarget(
      Button::Event::TouchUpInside, [] { ShareView::shareWithContent({}); }, open);
  box.addSubview(open);
  return kHeight;
}

}  // namespace

void CatalogGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("ShareView"), catalogGalleryShareSheet});
    return true;
  }();
  (void)added;
}
