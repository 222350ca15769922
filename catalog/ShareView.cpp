/*
 * Builds and dismisses the share sheet through static calls only. shareWithContent adds a backdrop
 * and a sheet to the key window. Every button on the sheet calls shareBtnClick, which finds those
 * two views again by tag, shrinks and fades them, then removes them. Eight target buttons are laid
 * out from kShareViewTargets, whose order ties each tag to a share type through shareTypeForTag.
 * Sizes are scaled from a 400-point-wide drawing to the window's width.
 */
#include "catalog/ShareView.h"

#include <QPainter>
#include <QPointer>
#include <array>

#include "catalog/ProductDetailShare.h"
#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {
// One entry per target: the resource image file, the title text and the share type sent to the
// service.
struct ShareViewTarget {
  const char *image;
  const char *title;
  int shareType;
};

// In button order, tags 331 on.
const std::array<ShareViewTarget, ShareView::kTargetCount> kShareViewTargets = {{
    {"IOS-微信@2x.png", "微信好友", kShareTypeChatAppSession},
    {"IOS-朋友圈@2x.png", "微信朋友圈", kShareTypeChatAppTimeline},
    {"IOS-qq@2x.png", "QQ好友", kShareTypeQQ},
    {"IOS-空间@2x.png", "QQ空间", kShareTypeQQSpace},
    {"IOS-微信收藏@2x.png", "微信收藏", kShareTypeChatAppFavorite},
    {"IOS-微博@2x.png", "新浪微博", kShareTypeSinaWeibo},
    {"IOS-豆瓣@2x.png", "豆瓣", kShareTypeDouban},
    {"IOS-短信@2x.png", "短信", kShareTypeSMS},
}};

// The sheet starts from, and shrinks back to, this scale.
const Transform kShareViewFolded = Transform::makeScale(1.0 / 300, 1.0 / 270);

// Holds the latest content across calls; each shareWithContent replaces it.
ShareContent &shareViewKeptContent() {
  static ShareContent content;
  return content;
}

// A length of the sheet's drawing, made for a 400-point-wide screen.
double shareViewScaled(double width, double points) { return width * points / 400; }

// A target: its content centred sideways and aligned to the top, the picture
// inside the image insets and the title below it across the whole width (the
// phone's negative left title inset, which undoes the picture's width, gives
// the same), with the title insets' top and bottom.
class ShareViewTargetButton : public Button {
 public:
  using Button::Button;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    paintBackground(painter);
    const Image image = currentImage();
    if (!image.isNull()) {
      // The picture is fitted into the room left by the image insets: shrunk if needed but never
      // enlarged, keeping its aspect ratio.
      const QRectF room = imageEdgeInsets().inset(bounds());
      const QSizeF size = image.size().scaled(room.size().boundedTo(image.size()), Qt::KeepAspectRatio);
      image.draw(painter,
                 QRectF(room.center().x() - size.width() / 2, room.top(), size.width(), size.height()));
    }
    const EdgeInsets insets = titleEdgeInsets();
    // The title row spans the whole button width, so only the top and bottom title insets count.
    const QRectF titleRow(0, insets.top, width(), height() - insets.top - insets.bottom);
    painter.setFont(titleFont());
    painter.setPen(currentTitleColor());
    painter.drawText(titleRow, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, currentTitle());
  }
};

Button *shareViewButton(const QRectF &frame, int tag, View *sheet, bool target) {
  auto *button = target ? new ShareViewTargetButton(frame, sheet) : new Button(frame, sheet);
  button->setTag(tag);
  // Every button, target or cancel, runs the same handler; the button's tag picks what it does.
  button->addTarget(
      Button::Event::TouchUpInside, [button] { ShareView::shareBtnClick(button); }, button);
  return button;
}
}  // namespace

void ShareView::shareWithContent(const ShareContent &content) {
  shareViewKeptContent() = content;
  ApplicationWindow &window = ApplicationWindow::keyWindow();
  const double width = window.width();
  const double height = window.height();
  // The sheet keeps a 400 by 270 proportion: 270 high on a 400-wide window, 216 on a 320-wide one.
  const double sheetHeight = width * 270 / 400;

  auto *backdrop = new View(QRectF(0, 0, width, height), &window);
  backdrop->setBackgroundColor(Qt::transparent);
  backdrop->setTag(kBackdropTag);
  backdrop->setAlpha(0.1);
  backdrop->show();

  auto *sheet = new View(QRectF(0, height - sheetHeight, width, sheetHeight), &window);
  sheet->setBackgroundColor(Qt::black);
  sheet->setTag(kSheetTag);
  sheet->show();

  auto *title = new Label(sheet);
  title->setFrame(QRectF(0, 0, width, shareViewScaled(width, 45)));
  title->setText(QStringLiteral("分享到"));
  title->setTextAlignment(Qt::AlignCenter);
  title->setFont(Font::systemFont(shareViewScaled(width, 15)));
  title->setTextColor(Qt::white);
  title->setBackgroundColor(Qt::transparent);

  const double side = shareViewScaled(width, 70);
  for (int i = 0; i < kTargetCount; ++i) {
    const ShareViewTarget &target = kShareViewTargets.at(static_cast<std::size_t>(i));
    // Two rows of four: on a 400-wide window the first row's top is 50 and the second's is 140.
    const double top = 40 + shareViewScaled(width, i < 4 ? 10 : 100);
    Button *button =
        shareViewButton(QRectF(80 * (i % 4) + 20, top, side, side), kFirstTargetTag + i, sheet, true);
    button->setImage(Image::fromResourceFile(QString::fromUtf8(target.image)));
    button->setTitle(QString::fromUtf8(target.title));
    button->setTitleFont(Font::systemFont(shareViewScaled(width, 11)));
    button->setTitleColor(Qt::white);
    button->setImageEdgeInsets(
        {0, shareViewScaled(width, 15), shareViewScaled(width, 30), shareViewScaled(width, 15)});
    button->setTitleEdgeInsets(
        {shareViewScaled(width, 45), shareViewScaled(width, -40), shareViewScaled(width, 5), 0});
  }
  Button *cancel = shareViewButton(QRectF(0, sheetHeight - 40, width, shareViewScaled(width, 40)), kCancelTag,
                                   sheet, false);
  cancel->setTitle(QStringLiteral("取消"));

  // Raised so the sheet lies above anything added to the window before it.
  backdrop->raise();
  sheet->raise();
  // Folded, with the backdrop at zero, before the animation, so both grow and fade in from there.
  sheet->setTransform(kShareViewFolded);
  backdrop->setAlpha(0);
  View::animateWithDuration_animations(kAnimationSeconds, [sheet, backdrop] {
    sheet->setTransform(Transform::identity());
    backdrop->setAlpha(1.0);
  });
}

void ShareView::shareBtnClick(Button *button) {
  QWidget &window = ApplicationWindow::keyWindow();
  // Guarded pointers: if a view is gone by the time the animation or its completion runs, it is
  // skipped.
  QPointer<View> backdrop = viewWithTag(&window, kBackdropTag);
  QPointer<View> sheet = viewWithTag(&window, kSheetTag);
  // Back to full size first, so the shrink runs from the unfolded sheet.
  if (sheet != nullptr) sheet->setTransform(Transform::identity());
  View::animateWithDuration_animations_completion(
      kAnimationSeconds,
      [sheet, backdrop] {
        if (sheet != nullptr) sheet->setTransform(kShareViewFolded);
        if (backdrop != nullptr) backdrop->setAlpha(0);
      },
      [sheet, backdrop](bool) {
        // Removed only when the animation ends, so the shrink stays visible.
        if (backdrop != nullptr) backdrop->removeFromSuperview();
        if (sheet != nullptr) sheet->removeFromSuperview();
      });

  // A null button counts as tag 0, which shareTypeForTag maps to share type 0.
  const int tag = button != nullptr ? button->tag() : 0;
  if (tag == kCancelTag) {
    // The keyboard goes down with the sheet.
    if (auto *responder = dynamic_cast<Responder *>(Responder::firstResponderView())) {
      responder->resignFirstResponder();
    }
    return;
  }
  // Every target posts testContent through the share service, with an empty result handler.
  ShareService::current().shareContent(testContent(), shareTypeForTag(tag), true,
                                       [](const ShareOutcome &) {});
}

int ShareView::shareTypeForTag(int tag) {
  const int index = tag - kFirstTargetTag;
  // Tag 333 gives index 2, the third entry; the cancel tag 339 gives 8, out of range, so the
  // result is 0.
  if (index < 0 || index >= kTargetCount) return 0;
  return kShareViewTargets.at(static_cast<std::size_t>(index)).shareType;
}

ShareContent ShareView::testContent() {
  ShareContent content;
  content.content = QStringLiteral("分享内容");
  content.defaultContent = QStringLiteral("测试一下");
  content.title = Config::shared().value(QStringLiteral("share/sheet_test_title"));
  content.url = Config::shared().value(QStringLiteral("share/sheet_test_url"));
  content.description = QStringLiteral("这是一条测试信息");
  content.mediaType = 2;  // a news item: title, text, picture and link
  return content;
}

QString SharvoManerager::fixedAddress() { return QStringLiteral("http://127.0.0.1:8642/share/about"); }

void SharvoManerager::share(ViewController *page) { ProductDetailShare::share(fixedAddress(), page); }
