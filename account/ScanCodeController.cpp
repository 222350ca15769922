/*
 * Builds the electronic-agreement page when its view loads: a white content area under a title bar
 * of its own, holding the code picture, its caption, a divider and a notice view stacked one under
 * another. Each piece is placed from the frame of the one before it, so the code picture's frame
 * decides where the rest go.
 */
#include "account/ScanCodeController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "tools/CoreTextView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

ScanCodeController::ScanCodeController(QObject *parent) : PushedScreen(parent) {}

View *ScanCodeController::contentView() const { return contentView_; }

TitleBar *ScanCodeController::titleBar() const { return titleBar_; }

ImageView *ScanCodeController::codeImage() const { return codeImage_; }

Label *ScanCodeController::caption() const { return caption_; }

ImageView *ScanCodeController::divider() const { return divider_; }

CoreTextView *ScanCodeController::notice() const { return notice_; }

void ScanCodeController::viewDidLoad() {
  // The base class runs first, before any subviews are added.
  ViewController::viewDidLoad();
  // Dark under the status bar's light glyphs, as on the other screens.
  view()->setBackgroundColor(Qt::black);
  const QSizeF size = view()->frame().size();
  // Starts kTitleBarHeight down and is that much shorter than the root view, so it fills exactly
  // what lies below that band.
  contentView_ = new View(QRectF(0, kTitleBarHeight, size.width(), size.height() - kTitleBarHeight));
  contentView_->setTag(kContentTag);
  contentView_->setBackgroundColor(Qt::white);
  view()->addSubview(contentView_);
  inittitleBar();

  // Placed by the content view's centre as its superview sees it, and higher
  // on short screens, so that the notice under the picture stays in sight.
  const QPointF centre = contentView_->center();
  // A root view 480 high lifts the picture 100 above the centre; one 667 high lifts it 150.
  const double lift = size.height() < 500 ? 100 : 150;
  const double imageWidth = size.width() - 150;
  codeImage_ = new ImageView(QRectF(0, 0, imageWidth, 260));
  codeImage_->setImage(Image::named(QStringLiteral("ewm.jpg")));
  // The code stays square whatever the screen's width.
  codeImage_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  codeImage_->setCenter(QPointF(centre.x(), centre.y() - lift));
  contentView_->addSubview(codeImage_);
  const QRectF image = codeImage_->frame();

  // Overlaps the picture's lowest 30 points, inside its frame, and its white background covers
  // that strip of the picture.
  caption_ = new Label(QRectF(image.x(), image.bottom() - 30, image.width(), 30));
  caption_->setBackgroundColor(Qt::white);
  caption_->setText(QStringLiteral("扫码认证电子协议"));
  caption_->setTextAlignment(Qt::AlignCenter);
  caption_->setTextColor(Qt::gray);
  caption_->setFont(Font::boldSystemFont(20));
  contentView_->addSubview(caption_);

  const double wide = image.width() + 100;
  // With a picture 225 wide, the divider and the notice are 325 wide and start 162.5 left of the
  // centre.
  const double left = centre.x() - wide / 2;
  divider_ = new ImageView(QRectF(left, image.bottom() + 5, wide, 5));
  divider_->setImage(Image::named(QStringLiteral("linec.png")));
  contentView_->addSubview(divider_);

  notice_ = new CoreTextView(QRectF(left, image.bottom() + 10, wide, 150));
  notice_->setBackgroundColor(Qt::transparent);
  contentView_->addSubview(notice_);
}

void ScanCodeController::inittitleBar() {
  // The navigation bar is hidden because the title bar added next takes its place.
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  titleBar_ = addTitleBar(view(), this, QStringLiteral("Kelvarn官方微信"), false, false, 0);
}
