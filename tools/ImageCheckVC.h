#pragma once

#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

class GestureRecognizer;

// Pages through pictures given by web address, one full page each, on
// black. A picture in the image cache shows at once, any other is fetched in
// the background. A tap on a picture doubles its size, up to eight times
// the first; nothing zooms.
class ImageCheckVC : public ViewController, public ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kPagerTag = 8000;
  // How far taps enlarge a picture, as a multiple of its first size.
  static constexpr double kLargestEnlargement = 8;

  explicit ImageCheckVC(QObject *parent = nullptr);

  QImage image() const { return image_; }
  void setImage(const QImage &image) { image_ = image; }
  QStringList imageUrls() const { return imageUrls_; }
  void setImageUrls(const QStringList &urls) { imageUrls_ = urls; }

  void layoutV();
  void handleDoubleTap(GestureRecognizer &recognizer);
  // The picture of {"url": address}, fetched through the picture cache;
  // blocks its caller. A null image when there is none (or the address is
  // not http(s)).
  static QImage LoadImage(const QVariantMap &info);
  View *viewForZoomingInScrollView(ScrollView &scrollView) override;
  void didReceiveMemoryWarning() {}

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QImage image_;
  QStringList imageUrls_;
};
