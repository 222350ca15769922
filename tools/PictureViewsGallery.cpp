/*
 * Registers five demonstration sections with ControlGallery. Each builder fills a given box view
 * and returns the height it used. Two sections show DwlPageFlipper with animation type 0 or 1, fed
 * by a five-page data source. One stacks a PhotoScrollView for each of its fill methods. Another
 * shows two RemoteImageViews, and the last has buttons that present ImageCheckVC or a zoomable
 * MyScrollView, each with an added close button. Server image addresses all start from
 * serverBase().
 */
#include "tools/PictureViewsGallery.h"

#include <QPointer>

#include "platform/Config.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tools/DwlPageFlipper.h"
#include "tools/ImageCheckVC.h"
#include "tools/MyScrollView.h"
#include "tools/PhotoScrollView.h"
#include "tools/RemoteImageView.h"
#include "tools/ToolsGallery.h"

namespace {

// Numbered pages in colours of their own; for the horizontal kind each is a
// dark header, a coloured content band and a dark footer.
class PictureViewsGalleryPages : public DwlPageFlipperDataSource {
 public:
  // parts is true for animation type 1, which asks for the three-band page layout.
  PictureViewsGalleryPages(QSizeF size, bool parts) : size_(size), parts_(parts) {}
  qint64 numberOfPagesForPageFlipper(DwlPageFlipper &) override { return 5; }
  View *viewForPage_inFlipper(qint64 page, DwlPageFlipper &) override {
    // Spreads hues by 67 degrees per page: page 2 gets 134.
    const QColor colour = QColor::fromHsv(int(page * 67 % 360), 120, 235);
    auto *view = new View(QRectF(QPointF(0, 0), size_));
    view->setBackgroundColor(colour);
    if (parts_) {
      const double bar = 36;
      // Each row is {y, height}. On a 220-high page: header 0–36, content 36–184 (148 high),
      // footer 184–220.
      const double bands[3][2] = {{0, bar}, {bar, size_.height() - 2 * bar}, {size_.height() - bar, bar}};
      // The number rides in the content band, which is what the push moves.
      const QString titles[3] = {QStringLiteral("第 %1 期").arg(page), QString::number(page),
                                 QStringLiteral("共 5 期")};
      for (int part = 0; part < 3; ++part) {
        auto *band = new Label(QRectF(0, bands[part][0], size_.width(), bands[part][1]));
        // Consecutive tags from DwlPageFlipper::kHeaderTag mark the header, the content and the
        // footer in that order.
        band->setTag(DwlPageFlipper::kHeaderTag + part);
        band->setBackgroundColor(part == 1 ? colour : QColor(0x33, 0x33, 0x33));
        band->setTextColor(Qt::white);
        band->setFont(part == 1 ? Font::boldSystemFont(64) : Font::systemFont(14));
        band->setTextAlignment(Qt::AlignCenter);
        band->setText(titles[part]);
        view->addSubview(band);
      }
      return view;
    }
    auto *number = new Label(QRectF(0, size_.height() / 2 - 40, size_.width(), 80));
    number->setText(QString::number(page));
    number->setTextAlignment(Qt::AlignCenter);
    number->setFont(Font::boldSystemFont(64));
    number->setTextColor(Qt::white);
    view->addSubview(number);
    return view;
  }

 private:
  QSizeF size_;
  bool parts_;
};

// The screen on top, to present from.
ViewController *pictureViewsGalleryPresenter() {
  ViewController *top = ViewController::rootViewController();
  while (top != nullptr && top->presentedViewController() != nullptr) top = top->presentedViewController();
  return top;
}

Button *pictureViewsGalleryButton(View &box, const QString &title, const QRectF &frame, std::function<void()> tap) {
  Button *button = ToolsGallery::addButton(box, title, frame);
  // The box is passed as the third argument of addTarget, alongside the tap handler.
  button->addTarget(Button::Event::TouchUpInside, std::move(tap), &box);
  return button;
}

// A close button in the corner of a presented screen, which has none of its own.
void pictureViewsGalleryCloseButton(ViewController &screen) {
  View *root = screen.view();
  // Places a 56 × 30 button 64 points in from the right edge, near the top.
  auto *close = new Button(QRectF(root->bounds().width() - 64, 26, 56, 30));
  close->setTitle(QStringLiteral("关闭"));
  close->setTitleColor(Qt::white);
  close->setBackgroundColor(QColor(0, 0, 0, 140));
  close->setCornerRadius(4);
  // The QPointer lets a tap after the screen is gone do nothing.
  const QPointer<ViewController> shown(&screen);
  close->addTarget(
      Button::Event::TouchUpInside,
      [shown] {
        if (shown) shown->dismissViewControllerAnimated_completion(true);
      },
      root);
  root->addSubview(close);
}

double pictureViewsGalleryFlipper(View &box, int type) {
  const double width = box.bounds().width();
  const QSizeF page(width - 30, 220);
  auto *flipper = new DwlPageFlipper(QRectF(QPointF(15, 10), page));
  flipper->setAnimationType(type);
  flipper->setDataSource(std::make_shared<PictureViewsGalleryPages>(page, type == 1));
  box.addSubview(flipper);
  // Three buttons share the width minus 15-point margins and two 10-point gaps. At width 320 each
  // is 90 wide, at x 15, 115 and 215.
  const double buttonWidth = (width - 30 - 20) / 3;
  const QPointer<DwlPageFlipper> target(flipper);
  int column = 0;
  for (const qint64 number : {1, 2, 5}) {
    pictureViewsGalleryButton(box, QStringLiteral("第 %1 页").arg(number),
                              QRectF(15 + column * (buttonWidth + 10), 240, buttonWidth, 34), [target, number] {
                                // Holding a QPointer means a tap after the flipper is deleted does
                                // nothing.
                                if (target) target->setCurrentPage_animated(number, true);
                              });
    ++column;
  }
  // The buttons end at 240 + 34; the result adds a 10-point margin.
  return 284;
}

double pictureViewsGalleryStrips(View &box) {
  const double width = box.bounds().width();
  const QString base = PictureViewsGallery::serverBase();
  const QVariantList names{QStringLiteral("defaultImage.png"), QStringLiteral("flip-illusion.png"),
                           QStringLiteral("defaultImage.png"), QStringLiteral("flip-illusion-oriented.jpg")};
  const QVariantList captions{QStringLiteral("选中的第一张"), QStringLiteral("第二张"), QStringLiteral("第三张"),
                              QStringLiteral("第四张")};
  // Shared by reference with the strip lambda, which moves it down by 20 for each heading and 78
  // for each strip. Five strips end at 10 + 5 × 98 = 500.
  double y = 10;
  const auto strip = [&](const QString &title, const std::function<void(PhotoScrollView &)> &fill,
                         const QVariantList &photos, const QVariantList &texts) {
    auto *heading = new Label(QRectF(15, y, width - 30, 18));
    heading->setText(title);
    heading->setFont(Font::systemFont(12));
    heading->setTextColor(QColor(0x66, 0x66, 0x66));
    box.addSubview(heading);
    y += 20;
    auto *view = new PhotoScrollView(QRectF(0, y, width, 70));
    view->setPhotoWidth(96);
    view->setPhotoViewHeight(70);
    view->setFont(Font::systemFont(12));
    view->setFirstSelected(true);
    view->setTextSelectedColor(QColor(0xF9, 0x6C, 0x00));
    // Dark captions over the light pictures, on a light strip.
    view->setTextColor(QColor(0x33, 0x33, 0x33));
    view->setBackgroundColor(QColor(0xDD, 0xDD, 0xDD));
    view->setPhotoNameArr(photos);
    view->setTextArr(texts);
    box.addSubview(view);
    // Layout comes after the arrays are set, since it counts them, and before the fill, since
    // every fill method returns early without the inner view.
    view->layoutPhotoView();
    fill(*view);
    y += 78;
  };
  strip(QStringLiteral("fillData"), [](PhotoScrollView &s) { s.fillData(); }, names, captions);
  // Passing no captions makes the content width come from the four names.
  strip(QStringLiteral("fillImage"), [](PhotoScrollView &s) { s.fillImage(); }, names, {});
  strip(
      QStringLiteral("fillRemoteImage"),
      [](PhotoScrollView &s) { s.fillRemoteImage(QStringLiteral("defaultImage.png")); },
      {base + QStringLiteral("img/home_banner_iphone6s.jpg"), base + QStringLiteral("img/cat_phone_gold.png"),
       base + QStringLiteral("img/missing.jpg"), base + QStringLiteral("img/cat_router_white.png")},
      {});
  strip(QStringLiteral("fillLabel"), [](PhotoScrollView &s) { s.fillLabel(); }, names, captions);
  QVariantList views;
  for (int i = 0; i < 4; ++i) {
    auto *swatch = new View(QRectF(8, 8, 80, 54));
    swatch->setBackgroundColor(QColor::fromHsv(i * 80, 140, 230));
    swatch->setCornerRadius(6);
    // Wrapped as QObject pointers so that PhotoScrollView's stripView check recognises them as
    // views.
    views.append(QVariant::fromValue<QObject *>(swatch));
  }
  // No picture names, so the width and the cells come from the four swatches.
  strip(QStringLiteral("fillView"), [](PhotoScrollView &s) { s.fillView(); }, {}, views);
  return y;
}

double pictureViewsGalleryRemote(View &box) {
  // Two equal columns with 15-point margins and a 15-point gap; the second address shows the
  // view's behaviour on a failed load.
  const double width = (box.bounds().width() - 45) / 2;
  const QString base = PictureViewsGallery::serverBase();
  const QString sources[2] = {base + QStringLiteral("img/home_banner_feiyoung.jpg"),
                              base + QStringLiteral("img/missing.jpg")};
  for (int i = 0; i < 2; ++i) {
    auto *remote = new RemoteImageView(QRectF(15 + i * (width + 15), 10, width, 110));
    remote->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    box.addSubview(remote);
    remote->loadImageNamed_isRomate(sources[i], true);
  }
  return 130;
}

double pictureViewsGalleryViewers(View &box) {
  const double width = (box.bounds().width() - 45) / 2;
  const QString base = PictureViewsGallery::serverBase();
  // base is copied into the handler, so each tap builds its address list afresh.
  pictureViewsGalleryButton(box, QStringLiteral("翻看图片"), QRectF(15, 10, width, 40), [base] {
    ViewController *presenter = pictureViewsGalleryPresenter();
    if (presenter == nullptr) return;
    auto *pager = new ImageCheckVC;
    pager->setImageUrls({base + QStringLiteral("img/detail_phone_front.jpg"),
                         base + QStringLiteral("img/detail_phone_back.jpg"),
                         base + QStringLiteral("img/home_banner_broadband.jpg")});
    pictureViewsGalleryCloseButton(*pager);
    presenter->presentViewController_animated_completion(pager, true);
  });
  pictureViewsGalleryButton(box, QStringLiteral("缩放图片"), QRectF(30 + width, 10, width, 40), [] {
    ViewController *presenter = pictureViewsGalleryPresenter();
    if (presenter == nullptr) return;
    auto *screen = new ViewController;
    View *root = screen->view();
    root->setBackgroundColor(Qt::black);
    // Leaves 20 points at the top of the screen clear.
    const QRectF area = root->bounds().adjusted(0, 20, 0, 0);
    root->addSubview(new MyScrollView(area, Image::named(QStringLiteral("flip-illusion.png")).bitmap()));
    pictureViewsGalleryCloseButton(*screen);
    presenter->presentViewController_animated_completion(screen, true);
  });
  return 60;
}

}  // namespace

QString PictureViewsGallery::serverBase() {
  QString base = Config::shared().value(QStringLiteral("server/main_production"));
  // Ensures a trailing slash so the relative image paths can be appended directly.
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base;
}

void PictureViewsGallery::addSections() {
  // The static's initialiser runs only once, so repeated addSections calls never register the
  // sections twice.
  static const bool added = [] {
    ControlGallery::addSection(
        {QStringLiteral("DwlPageFlipper 翻页"), [](View &box) { return pictureViewsGalleryFlipper(box, 0); }});
    ControlGallery::addSection(
        {QStringLiteral("DwlPageFlipper 平移"), [](View &box) { return pictureViewsGalleryFlipper(box, 1); }});
    ControlGallery::addSection({QStringLiteral("PhotoScrollView"), pictureViewsGalleryStrips});
    ControlGallery::addSection({QStringLiteral("RemoteImageView"), pictureViewsGalleryRemote});
    ControlGallery::addSection({QStringLiteral("ImageCheckVC / MyScrollView"), pictureViewsGalleryViewers});
    return true;
  }();
  (void)added;
}
