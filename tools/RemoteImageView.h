#pragma once

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>

#include "platform/HttpClient.h"
#include "platform/WeakRef.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "tools/RemoteImageViewDelegate.h"

// Shows a picture given by resource name or by web address. A web picture
// is downloaded once into a local folder, under the last part of its
// address, and shown from there afterwards; a spinner turns while it loads,
// and the default picture shows when it cannot be had.
//
// Only a reply of status 200 whose bytes make a picture is kept; anything
// else (an error page, a broken download) shows the default picture, writes
// nothing and is asked for again the next time. A stored file that is no
// picture counts as missing. Only http and https addresses are fetched.
class RemoteImageView : public View, public HttpRequestDelegate {
  Q_OBJECT

 public:
  static constexpr int kSpinnerTag = 12;
  // Pictures larger than this many square points are drawn smaller first.
  static constexpr double kLargestArea = 614400;

  // The default folder and "defaultImage.png".
  explicit RemoteImageView(const QRectF &frame = QRectF(), QWidget *parent = nullptr);
  // An empty folder means the default one.
  RemoteImageView(const QRectF &frame, const QString &localFolder, const QString &defaultImage,
                  QWidget *parent = nullptr);
  // Forgets the delegate and cancels a running download.
  ~RemoteImageView() override;

  // "Temp" in the application's Documents folder.
  static QString defaultPath();

  ImageView *imageView() const { return imageView_.data(); }
  QString localFolder() const { return localFolder_; }
  void setLocalFolder(const QString &folder) { localFolder_ = folder; }
  QString defaultImage() const { return defaultImage_; }
  void setDefaultImage(const QString &name) { defaultImage_ = name; }
  RemoteImageViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(RemoteImageViewDelegate *delegate) { delegate_ = delegate; }
  QString imageUrl() const { return imageUrl_; }
  void setImageUrl(const QString &url) { imageUrl_ = url; }

  void layoutImageView();
  void setFrame(const QRectF &frame);
  void setImageViewFrame(const QRectF &frame);
  void setLoadingViewFrame();
  void setActivityIndicatorViewStyle(ActivityIndicatorView::Style style);
  void removeLoadingImage();
  void setLocalFolder_andDefaultImage(const QString &folder, const QString &defaultImage);

  // A web address (remote) or a resource name.
  void loadImageNamed_isRomate(const QString &name, bool remote);
  // The same, the picture cut to the view's shape; imageUrl stays.
  void loadSubImageNamed_isRomate(const QString &name, bool remote);
  // Blocks its caller for the download; the picture goes to the main thread.
  void loadImages(const QString &address);
  // The download in the background.
  void loadImages2(const QString &address);

  void requestFinished(HttpRequest &request) override;
  void requestFailed(HttpRequest &request) override;

  void fillImage(const QImage &picture);
  void setImage(const QImage &picture);
  void setSubImg(const QImage &picture);
  static QImage scaleImage_scaleFactor(const QImage &picture, float factor);
  // Places the image view for a picture of that size in a frame of that
  // size, and answers the place.
  QRectF resizeImgRect_frameSize(const QSizeF &imageSize, const QSizeF &frameSize);
  // The part of a picture of that size that fits the shape of a view of
  // that size, cut from the middle.
  static QRectF cropRect(const QSizeF &pictureSize, const QSizeF &viewSize);

  void clickSelf();
  void touchesCancelled();

  // Where the address's picture is kept; empty when its name cannot be a
  // file of the folder (empty, "." or "..").
  QString filePathFor(const QString &address) const;
  // The stored file of the address as the log shows it.
  QString storedPictureForLog(const QString &address) const;
  // Whether a download runs.
  bool isDownloading() const { return request_ != nullptr; }

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  // The spinner on the image view, while it has one.
  ActivityIndicatorView *spinner() const;
  QImage defaultPicture() const;
  // The stored picture of the address when one decodes.
  QImage storedPicture(const QString &path) const;
  void cancelDownload();

  QPointer<ImageView> imageView_;
  QString localFolder_;
  QString defaultImage_;
  WeakRef<RemoteImageViewDelegate> delegate_;
  QString imageUrl_;
  bool crop_ = false;
  std::shared_ptr<HttpRequest> request_;
};
