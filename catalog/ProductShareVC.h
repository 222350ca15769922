#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "shell/SharePage.h"

class ImageView;
class Label;

// The product share page a product-share link opens: the product's amount
// on its card and the sharing agent's ID, shared to the tapped button's
// platform with the product's name, description, picture and address. Each
// share's outcome is reported on the second dispatcher.
class ProductShareVC : public SharePage {
  Q_OBJECT

 public:
  explicit ProductShareVC(QObject *parent = nullptr);
  ~ProductShareVC() override;

  // The product-share link's pairs, taken from the holder when the view
  // loads: a page keeps its product when a newer link opens another page.
  QVariantMap myDic() const { return myDic_; }

  QString name() const { return value("name"); }
  QString desc() const { return value("desc"); }
  QString charges() const { return value("charges"); }
  QString shareUrl() const { return value("shareurl"); }
  QString myImage() const { return value("img"); }
  QString userID() const { return value("userid"); }
  QString oldPrice() const { return value("oldprice"); }
  QString saleprice() const { return value("saleprice"); }
  QString returnUrl() const { return value("return"); }

  ImageView *picture() const;
  Label *amountLabel() const;
  Label *idLabel() const;

  // Reports reach no screen but this one; their failures are not shown.
  void requestFailed(const QVariantMap &result) override;

  // Fetches the picture at "url" and waits for it, draws it whole and centred
  // into a box of sqrt(w*w/2) by sqrt(h*h/2) for the w by h frame of
  // "imageView", keeps the box in the image cache under the address as JPEG
  // and returns it; a null image when no picture came.
  static QImage LoadImage(const QVariantMap &info);

 protected:
  void viewDidLoad() override;
  void layoutContent(ScrollView *scroll) override;
  ShareContent shareContent() const override;
  QString imageAddress() const override;
  QVariantMap reportPairs() const override { return myDic_; }
  bussineDataService &reportService() const override;

 private:
  // A link value as text; empty for a missing key, a null or a container.
  QString value(const char *key) const;

  QVariantMap myDic_;
  QPointer<ImageView> picture_;
  QPointer<Label> amountLabel_;
  QPointer<Label> idLabel_;
};
