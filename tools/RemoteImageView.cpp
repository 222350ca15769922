/*
 * Shows a picture from a resource, a stored file or the web. loadImages2 checks the address, tries
 * the file named after the address's last part in the local folder, and otherwise starts one
 * background request whose reply arrives in requestFinished or requestFailed; loadImages does the
 * same while blocking its caller and hands the picture to the main thread. Every path ends in
 * fillImage, which removes the spinner, shrinks very large pictures, crops when a sub-image load
 * asked for it, and tells the delegate. request_ holds the one running download, and replies from
 * any other request are ignored.
 */
#include "tools/RemoteImageView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QUrl>
#include <cmath>
#include <limits>

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tools/ComponentsFactory.h"

namespace {

constexpr int kRemoteImageTimeOutSeconds = 20;
constexpr int kRemoteImageClickDelayMs = 100;
// Carries the file path with the request, so requestFinished writes to the path chosen when the
// request started even if localFolder_ changes meanwhile.
const QString kRemoteImagePathKey = QStringLiteral("ImgFilePath");

bool isWebAddress(const QString &address) {
  const QString scheme = QUrl(address).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Writes the bytes in one piece: a reader never sees half a picture.
void writeWhole(const QString &path, const QByteArray &bytes) {
  // An empty path comes from filePathFor refusing the name; the picture is then shown but not
  // kept.
  if (path.isEmpty()) return;
  QSaveFile file(path);
  // QSaveFile writes to a temporary file that only commit puts in place, so a failed open or write
  // leaves any older file untouched.
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(bytes);
  file.commit();
}

QImage remotePictureFrom(const QByteArray &bytes) { return QImage::fromData(bytes); }

// A picture's address by its shape: its query may carry a session.
QString remoteAddressForLog(const QString &address) { return Log::addressShape(address); }

// The name a picture is kept under: its address's last part, query and all.
QString storedName(const QString &address) { return address.section(QLatin1Char('/'), -1); }

}  // namespace

RemoteImageView::RemoteImageView(const QRectF &frame, QWidget *parent)
    : RemoteImageView(frame, QString(), QStringLiteral("defaultImage.png"), parent) {}

// An empty folder falls back to defaultPath, and layoutImageView builds the image view and its
// spinner at once, so the default picture shows before any load.
RemoteImageView::RemoteImageView(const QRectF &frame, const QString &localFolder, const QString &defaultImage,
                                 QWidget *parent)
    : View(frame, parent), localFolder_(localFolder.isEmpty() ? defaultPath() : localFolder),
      defaultImage_(defaultImage) {
  layoutImageView();
}

RemoteImageView::~RemoteImageView() {
  delegate_ = nullptr;
  // cancelDownload detaches this view from the request, so a late reply cannot call into a
  // destroyed view.
  cancelDownload();
}

QString RemoteImageView::defaultPath() { return Paths::documentsDir() + QStringLiteral("/Temp"); }

void RemoteImageView::layoutImageView() {
  // Resetting crop_ makes the next load show the picture whole until a sub-image load sets it
  // again.
  crop_ = false;
  // Deleting through the QPointer does nothing on the first call, when it is null, and replaces
  // the old image view on later calls.
  delete imageView_.data();
  auto *image = new ImageView(QRectF(0, 0, frame().width(), frame().height()));
  image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  image->setImage(Image::named(defaultImage_));
  imageView_ = image;
  addSubview(image);
  // The spinner lives on the image view and is found again only by kSpinnerTag, which spinner(),
  // setLoadingViewFrame and removeLoadingImage rely on.
  auto *spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
  spinner->setTag(kSpinnerTag);
  image->addSubview(spinner);
  setLoadingViewFrame();
}

// The image view keeps filling the view's own bounds and the spinner is re-centred after every
// frame change.
void RemoteImageView::setFrame(const QRectF &frame) {
  View::setFrame(frame);
  if (imageView_) imageView_->setFrame(QRectF(0, 0, frame.width(), frame.height()));
  setLoadingViewFrame();
}

void RemoteImageView::setImageViewFrame(const QRectF &frame) {
  if (imageView_) imageView_->setFrame(frame);
}

void RemoteImageView::setLoadingViewFrame() {
  if (!imageView_) return;
  if (View *spinner = imageView_->viewWithTag(kSpinnerTag)) spinner->setCenter(imageView_->bounds().center());
}

ActivityIndicatorView *RemoteImageView::spinner() const {
  if (!imageView_) return nullptr;
  return qobject_cast<ActivityIndicatorView *>(imageView_->viewWithTag(kSpinnerTag));
}

void RemoteImageView::setActivityIndicatorViewStyle(ActivityIndicatorView::Style style) {
  if (ActivityIndicatorView *shown = spinner()) shown->setActivityIndicatorViewStyle(style);
}

void RemoteImageView::removeLoadingImage() {
  if (ActivityIndicatorView *shown = spinner()) {
    if (shown->isAnimating()) shown->stopAnimating();
    // Only this view ever held its spinner, and none of the spinner's own
    // handlers is running here: it goes at once, not when control returns
    // to the event loop, which a view closed before then would never see.
    delete shown;
  }
}

void RemoteImageView::setLocalFolder_andDefaultImage(const QString &folder, const QString &defaultImage) {
  localFolder_ = folder;
  defaultImage_ = defaultImage;
}

// imageUrl_ is recorded for both kinds, since the click callbacks report it; a resource is shown
// at once and the delegate hears of it here, because setImage does not call the delegate.
void RemoteImageView::loadImageNamed_isRomate(const QString &name, bool remote) {
  imageUrl_ = name;
  if (remote) {
    loadImages2(name);
    return;
  }
  const QImage picture = Image::named(name).bitmap();
  setImage(picture);
  if (RemoteImageViewDelegate *delegate = delegate_.get()) delegate->remoteImageDidLoadEnd_image(*this, picture);
}

// crop_ stays set after this call until layoutImageView clears it, so later loads through either
// method are cropped too.
void RemoteImageView::loadSubImageNamed_isRomate(const QString &name, bool remote) {
  crop_ = true;
  if (remote) {
    loadImages2(name);
    return;
  }
  setSubImg(Image::named(name).bitmap());
}

QString RemoteImageView::filePathFor(const QString &address) const {
  const QString name = storedName(address);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  return localFolder_ + QLatin1Char('/') + name;
}

QString RemoteImageView::storedPictureForLog(const QString &address) const {
  // The folder is the application's own. The name may hold the address's query,
  // so it shows only when the address has none.
  const bool withoutQuery = !address.contains(u'?') && !address.contains(u'#');
  return localFolder_ + QLatin1Char('/') + (withoutQuery ? Log::pathShape(storedName(address)) : Log::mask());
}

QImage RemoteImageView::defaultPicture() const { return Image::named(defaultImage_).bitmap(); }

// An empty path, a missing or non-regular file and a file that does not decode all give a null
// image, which callers treat alike as not stored.
QImage RemoteImageView::storedPicture(const QString &path) const {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return QImage();
  return QImage(path);
}

void RemoteImageView::cancelDownload() {
  if (!request_) return;
  // Moving request_ out first makes isDownloading false and the callbacks' identity check fail for
  // this request, while the local pointer keeps it alive through clearing and cancelling.
  const std::shared_ptr<HttpRequest> request = std::move(request_);
  request->setDelegate(nullptr);
  request->clearDelegatesAndCancel();
}

void RemoteImageView::loadImages2(const QString &address) {
  // Each early return cancels any running download first, so a reply for an earlier address cannot
  // replace the picture chosen here.
  if (address.isEmpty() || !isWebAddress(address)) {
    cancelDownload();
    fillImage(defaultPicture());
    return;
  }
  const QString path = filePathFor(address);
  const QImage stored = storedPicture(path);
  if (!stored.isNull()) {
    cancelDownload();
    Log::info(QStringLiteral("从本地加载图片：%1").arg(storedPictureForLog(address)));
    fillImage(stored);
    return;
  }
  // The spinner turns only on the way to a download; stored and default pictures never start it.
  if (ActivityIndicatorView *shown = spinner()) shown->startAnimating();
  // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
  // falls back to the default picture.
  if (!QDir().mkpath(localFolder_)) {
    cancelDownload();
    Log::info(QStringLiteral("创建目录失败！"));
    fillImage(defaultPicture());
    return;
  }
  // Cancelling before request_ is replaced keeps a single download running per view.
  cancelDownload();
  request_ = HttpRequest::getRequest(QUrl(address));
  request_->setTimeOutSeconds(kRemoteImageTimeOutSeconds);
  request_->setDelegate(this);
  request_->setUserInfo({{kRemoteImagePathKey, path}});
  Log::info(QStringLiteral("开始请求图片：%1").arg(remoteAddressForLog(address)));
  request_->startAsynchronous();
}

void RemoteImageView::requestFinished(HttpRequest &request) {
  // Replies from a request that is no longer request_ (cancelled or replaced) are dropped; moving
  // request_ out ends the download while the local pointer keeps the request alive for the rest of
  // this method.
  if (request_.get() != &request) return;
  const std::shared_ptr<HttpRequest> finished = std::move(request_);
  const QString address = remoteAddressForLog(request.url().toString(QUrl::FullyEncoded));
  // A non-200 status and undecodable bytes both end as a null picture and are logged with
  // different reasons.
  const QImage picture =
      request.responseStatusCode() == 200 ? remotePictureFrom(request.responseData()) : QImage();
  if (picture.isNull()) {
    // An error page or bytes that are no picture: nothing is kept.
    const QString why = request.responseStatusCode() == 200
                            ? QStringLiteral("not a picture")
                            : QStringLiteral("HTTP %1").arg(request.responseStatusCode());
    Log::info(QStringLiteral("请求图片失败:%1,错误信息:%2").arg(address, why));
    fillImage(defaultPicture());
    return;
  }
  // The very bytes that decoded are written, so the stored file decodes the same way on the next
  // load; an empty path skips the write.
  writeWhole(request.userInfo().value(kRemoteImagePathKey).toString(), request.responseData());
  Log::info(QStringLiteral("请求图片成功:%1").arg(address));
  fillImage(picture);
}

void RemoteImageView::requestFailed(HttpRequest &request) {
  if (request_.get() != &request) return;
  const std::shared_ptr<HttpRequest> failed = std::move(request_);
  Log::info(QStringLiteral("请求图片失败:%1,错误信息:%2")
                .arg(remoteAddressForLog(request.url().toString(QUrl::FullyEncoded)),
                     Log::serverText(request.errorString())));
  // Nothing is written on failure, so the next load of the address asks again.
  fillImage(defaultPicture());
}

// Blocks the calling thread for up to the 20-second timeout; it never touches request_, so it
// neither cancels nor is cancelled by loadImages2.
void RemoteImageView::loadImages(const QString &address) {
  QImage picture;
  const QString path = filePathFor(address);
  if (address.isEmpty() || !isWebAddress(address)) {
    picture = defaultPicture();
  } else if (const QImage stored = storedPicture(path); !stored.isNull()) {
    picture = stored;
  } else if (!QDir().mkpath(localFolder_)) {
    Log::info(QStringLiteral("创建目录失败！"));
    picture = defaultPicture();
  } else {
    const std::shared_ptr<HttpRequest> request = HttpRequest::getRequest(QUrl(address));
    request->setTimeOutSeconds(kRemoteImageTimeOutSeconds);
    request->startSynchronous();
    // A non-200 reply becomes empty bytes, which decode to a null picture and so to the default
    // one.
    const QByteArray bytes = request->responseStatusCode() == 200 ? request->responseData() : QByteArray();
    picture = remotePictureFrom(bytes);
    if (picture.isNull()) {
      Log::info(QStringLiteral("无图"));
      picture = defaultPicture();
    } else {
      writeWhole(path, bytes);
    }
  }
  // Dropped by the dispatcher when this view has gone meanwhile.
  Dispatch::async_main(this, [this, picture] { fillImage(picture); });
}

void RemoteImageView::fillImage(const QImage &picture) {
  // The spinner is removed before the null check, so even a picture that cannot be shown stops it.
  removeLoadingImage();
  if (picture.isNull()) return;
  QImage shown = picture;
  const QSizeF points = picture.deviceIndependentSize();
  const double area = points.width() * points.height();
  // A 1280×960-point picture has area 1228800, twice kLargestArea, so it is scaled by sqrt(0.5) ≈
  // 0.707 to about 905×679 points, area ≈ 614400.
  if (area > kLargestArea) {
    shown = scaleImage_scaleFactor(picture, static_cast<float>(std::sqrt(kLargestArea / area)));
  }
  if (crop_) {
    setSubImg(shown);
  } else if (imageView_) {
    imageView_->setImage(Image(shown, shown.devicePixelRatio()));
  }
  // The delegate receives the picture after scaling but before any crop.
  if (RemoteImageViewDelegate *delegate = delegate_.get()) delegate->remoteImageDidLoadEnd_image(*this, shown);
}

void RemoteImageView::setImage(const QImage &picture) {
  // A null picture answers a ratio of 1.
  if (imageView_) imageView_->setImage(Image(picture, picture.devicePixelRatio()));
  removeLoadingImage();
}

// Works in points and cuts from the middle: a 400×200 picture for a 100×100 view has ratio 2
// against 1, giving (100, 0, 200, 200); an empty picture or view gives the whole picture.
QRectF RemoteImageView::cropRect(const QSizeF &pictureSize, const QSizeF &viewSize) {
  const float w = static_cast<float>(pictureSize.width());
  const float h = static_cast<float>(pictureSize.height());
  if (w <= 0 || h <= 0 || viewSize.width() <= 0 || viewSize.height() <= 0) return QRectF(0, 0, w, h);
  const float viewRatio = static_cast<float>(viewSize.width() / viewSize.height());
  const float pictureRatio = w / h;
  if (pictureRatio > viewRatio) return QRectF((w - viewRatio * h) / 2, 0, viewRatio * h, h);
  if (pictureRatio < viewRatio) return QRectF(0, (h - w / viewRatio) / 2, w, w / viewRatio);
  return QRectF(0, 0, w, h);
}

void RemoteImageView::setSubImg(const QImage &picture) {
  if (picture.isNull()) {
    setImage(picture);
    return;
  }
  const double scale = picture.devicePixelRatio();
  const QRectF part = cropRect(picture.deviceIndependentSize(), frame().size());
  // cropRect answers points; multiplying by the pixel ratio gives the pixel rectangle, so ratio 2
  // turns (100, 0, 200, 200) into (200, 0, 400, 400), and the cut keeps the ratio to show at the
  // same point size.
  const QRectF pixels(part.topLeft() * scale, part.size() * scale);
  QImage cut = ComponentsFactory::subImage_rect(picture, pixels.toRect());
  cut.setDevicePixelRatio(scale);
  setImage(cut);
}

QImage RemoteImageView::scaleImage_scaleFactor(const QImage &picture, float factor) {
  const QSizeF points = picture.deviceIndependentSize() * static_cast<double>(factor);
  const double scale = picture.devicePixelRatio();
  // Each side is at least one pixel and keeps the source's pixel ratio; drawing at the origin with
  // the painter scaled by factor fits the whole picture into the smaller image.
  QImage scaled(QSize(std::max(1, qRound(points.width() * scale)), std::max(1, qRound(points.height() * scale))),
                QImage::Format_ARGB32_Premultiplied);
  scaled.setDevicePixelRatio(scale);
  scaled.fill(Qt::transparent);
  QPainter painter(&scaled);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(factor, factor);
  painter.drawImage(QPointF(0, 0), picture);
  return scaled;
}

// A picture that fits is centred at its own size; otherwise it is fitted by aspect: 800×400 in
// 320×480 has ratio 2 above 0.667, so it becomes (0, 160, 320, 160). A zero-height picture counts
// as ratio 1.
QRectF RemoteImageView::resizeImgRect_frameSize(const QSizeF &imageSize, const QSizeF &frameSize) {
  QRectF place;
  if (imageSize.width() <= frameSize.width() && imageSize.height() <= frameSize.height()) {
    place = QRectF(QPointF((frameSize.width() - imageSize.width()) / 2, (frameSize.height() - imageSize.height()) / 2),
                   imageSize);
  } else {
    const double ratio = imageSize.height() == 0 ? 1.0 : imageSize.width() / imageSize.height();
    const double frameRatio =
        frameSize.height() == 0 ? std::numeric_limits<double>::infinity() : frameSize.width() / frameSize.height();
    if (ratio <= frameRatio) {
      const double width = frameSize.height() * ratio;
      place = QRectF((frameSize.width() - width) / 2, 0, width, frameSize.height());
    } else {
      const double height = frameSize.width() / ratio;
      place = QRectF(0, (frameSize.height() - height) / 2, frameSize.width(), height);
    }
  }
  setImageViewFrame(place);
  return place;
}

void RemoteImageView::mousePressEvent(QMouseEvent *event) {
  View::mousePressEvent(event);
  event->accept();
  // The press reports the address at once; the end is reported on release.
  if (RemoteImageViewDelegate *delegate = delegate_.get()) delegate->remoteImageView_clickImageBegan(*this, imageUrl_);
}

void RemoteImageView::mouseReleaseEvent(QMouseEvent *event) {
  View::mouseReleaseEvent(event);
  event->accept();
  // The end notification follows the release by 100 ms, scheduled through the dispatcher for this
  // view.
  Dispatch::after(kRemoteImageClickDelayMs, this, [this] { clickSelf(); });
}

void RemoteImageView::clickSelf() {
  if (RemoteImageViewDelegate *delegate = delegate_.get()) delegate->remoteImageView_clickImageEnd(*this, imageUrl_);
}

void RemoteImageView::touchesCancelled() {
  // Restores the plain look: transparent background and full opacity.
  setBackgroundColor(Qt::transparent);
  setAlpha(1);
}
