/*
 * Builds the payment screen in viewDidLoad: it hides the navigation bar and adds its own title
 * bar, a white container filling the view below the bar, a QR image centred in that container and
 * a tip line near its top. The picture at imageUrl_ is fetched when the view loads, so the address
 * must be set before then; later changes are not fetched.
 */
#include "shell/ShowWebImageVC.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "protocol/PictureFetcher.h"
#include "tools/ScreenFrame.h"
#include "tools/ServerPicture.h"
#include "tools/TitleBar.h"

ShowWebImageVC::ShowWebImageVC(QObject *parent) : PushedScreen(parent) {}

// These accessors return null until viewDidLoad has run, and the QPointers turn null if the views
// are destroyed.
View *ShowWebImageVC::container() const { return container_; }

ImageView *ShowWebImageVC::qrImageView() const { return qrImageView_; }

Label *ShowWebImageVC::tipLabel() const { return tipLabel_; }

void ShowWebImageVC::inittitleBar() {
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  titleBar_ = addTitleBar(view(), this, QStringLiteral("扫码支付"), false, false, 0);
}

void ShowWebImageVC::viewDidLoad() {
  ViewController::viewDidLoad();
  inittitleBar();
  // Dark under the status bar's light glyphs, as on the other screens.
  view()->setBackgroundColor(Qt::black);

  const QRectF bounds = view()->frame();
  container_ =
      new View(QRectF(bounds.x(), kTitleBarBottom, bounds.width(), bounds.height() - kTitleBarBottom));
  container_->setBackgroundColor(Qt::white);
  view()->addSubview(container_);
  const QSizeF room = container_->frame().size();

  qrImageView_ = new ImageView(QRectF(0, 0, kQrSide, kQrSide));
  // The code is centred in the container. For example, a 375 by 600 container puts the 150-unit
  // square at x 112.5 to 262.5 and y 225 to 375.
  qrImageView_->setCenter(QPointF(room.width() / 2, room.height() / 2));
  container_->addSubview(qrImageView_);
  // Nothing shows when the picture cannot be fetched.
  ImageView *qr = qrImageView_;
  // The image view is handed to the fetch as well; on arrival, the picture is scaled to the
  // screen's scale before it is shown.
  PictureFetcher::load(imageUrl_, qr,
                       [qr](const QImage &picture) { qr->setImage(ServerPicture::atScreenScale(picture)); });

  tipLabel_ = new Label(QRectF(0, 0, room.width() - 40, 44));
  tipLabel_->setText(QStringLiteral("请扫描下方二维码完成支付"));
  tipLabel_->setTextColor(QColor(0x80, 0x80, 0x80));
  tipLabel_->setTextAlignment(Qt::AlignHCenter);
  // A centre at 44 puts the 44-high label's top at 22, and its width leaves 20 free on each side.
  tipLabel_->setCenter(QPointF(room.width() / 2, 44));
  container_->addSubview(tipLabel_);
}
