/*
 * Runs the product share page on top of SharePage. On load it copies the product-share link's
 * pairs from the shared holder, and every text the page shows or shares is read from that copy
 * through value(). layoutContent places the amount on a picture card with the agent's ID under it,
 * and shareContent and imageAddress give the base class what to send. LoadImage is a static helper
 * that fits a fetched picture into a smaller box and caches the result.
 */
#include "catalog/ProductShareVC.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

#include "platform/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/ImageCache.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/LinkQueries.h"
#include "shell/ProDuctShareManager.h"
#include "tools/ImageCheckVC.h"

ProductShareVC::ProductShareVC(QObject *parent) : SharePage(parent) {}

ProductShareVC::~ProductShareVC() = default;

ImageView *ProductShareVC::picture() const { return picture_; }

Label *ProductShareVC::amountLabel() const { return amountLabel_; }

Label *ProductShareVC::idLabel() const { return idLabel_; }

QString ProductShareVC::value(const char *key) const {
  const QVariant text = myDic_.value(QString::fromLatin1(key));
  if (ReplyValues::isNothing(text) || ReplyValues::isMap(text) || ReplyValues::isList(text)) return {};
  return ReplyValues::textOf(text);
}

void ProductShareVC::viewDidLoad() {
  ProDuctShareManager &holder = ProDuctShareManager::shareInstance();
  // The pairs are copied before the base class's viewDidLoad runs, so anything it does on load
  // already reads this page's pairs.
  myDic_ = holder.productShareDta();
  // The pairs are the link's, as any sender wrote them: only their keys show,
  // read from the link as it came when it is known (undecoded, an escaped "&"
  // inside a value makes no key).
  const QString received = holder.receivedQuery();
  Log::info(
      QStringLiteral("product share: %1")
          .arg(Log::payloadShape(received.isEmpty() ? myDic_ : LinkQueries::productShareQuery(received))));
  SharePage::viewDidLoad();
}

void ProductShareVC::layoutContent(ScrollView *scroll) {
  const double width = AppDelegate::sharePhoneWidth();
  // A 200 by 150 card is centred across the screen, 30 from the top; the ID label below goes at
  // 190, just under the card's bottom at 180.
  picture_ = new ImageView(QRectF(width / 2 - 100, 30, 200, 150));
  picture_->setImage(Image::named(QStringLiteral("xf")));
  scroll->addSubview(picture_);

  // The label is a child of the card, so a 100-wide label at 50 sits centred within the card's 200
  // width.
  amountLabel_ = new Label(QRectF(50, 40, 100, 70));
  amountLabel_->setText(charges());
  amountLabel_->setFont(Font::systemFont(45));
  amountLabel_->setTextColor(QColor(242, 118, 56));
  amountLabel_->setTextAlignment(Qt::AlignHCenter);
  amountLabel_->setBackgroundColor(Qt::transparent);
  picture_->addSubview(amountLabel_);

  // A link without "userid" shows the label alone.
  idLabel_ = new Label(QRectF(width / 2 - 50, 190, 100, 50));
  idLabel_->setText(QStringLiteral("ID:") + userID());
  idLabel_->setFont(Font::systemFont(20));
  // A long id is drawn smaller rather than cut.
  idLabel_->setAdjustsFontSizeToFitWidth(true);
  idLabel_->setMinimumFontSize(8);
  idLabel_->setTextColor(Qt::white);
  idLabel_->setTextAlignment(Qt::AlignHCenter);
  idLabel_->setBackgroundColor(Qt::transparent);
  scroll->addSubview(idLabel_);
}

ShareContent ProductShareVC::shareContent() const {
  ShareContent content;
  // The name and description are joined with a comma: name "A" and desc "B" give "A,B", and a
  // missing key leaves its side empty.
  content.content = QStringLiteral("%1,%2").arg(name(), desc());
  content.defaultContent = content.content;
  content.title = name();
  content.url = shareUrl();
  content.description = desc();
  return content;
}

QString ProductShareVC::imageAddress() const {
  return webPictureAddress(myDic_.value(QStringLiteral("img")));
}

bussineDataService &ProductShareVC::reportService() const { return bussineDataService::sharedDataServicee(); }

void ProductShareVC::requestFailed(const QVariantMap &result) { (void)result; }

QImage ProductShareVC::LoadImage(const QVariantMap &info) {
  const QString address = ReplyValues::textOf(info.value(QStringLiteral("url")));
  const QImage picture = ImageCheckVC::LoadImage({{QStringLiteral("url"), address}});
  if (picture.isNull()) return {};
  QSizeF frame;
  if (const auto *view =
          qobject_cast<const View *>(info.value(QStringLiteral("imageView")).value<QObject *>())) {
    frame = view->frame().size();
  }
  // Each side of the box is the frame's side divided by √2: a 200 by 150 frame gives 141.42 by
  // 106.07, rounded to 141 by 106. A missing or non-View "imageView" leaves the frame empty, so
  // the box is empty too.
  const double boxWidth = std::sqrt(frame.width() * frame.width() / 2);
  const double boxHeight = std::sqrt(frame.height() * frame.height() / 2);
  const QSize box(qRound(boxWidth), qRound(boxHeight));
  // A frame too small to hold a pixel gives nothing to draw into.
  if (box.isEmpty()) return {};

  // The smaller ratio keeps the whole picture inside the box. A 300 by 300 picture in that box
  // scales by 0.354 to about 106 by 106, with about 17.7 left clear on each side.
  const float scale = static_cast<float>(std::min(boxWidth / picture.width(), boxHeight / picture.height()));
  const QSizeF drawn(picture.width() * scale, picture.height() * scale);
  QImage boxed(box, QImage::Format_ARGB32_Premultiplied);
  boxed.fill(Qt::transparent);
  QPainter painter(&boxed);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF((boxWidth - drawn.width()) / 2, (boxHeight - drawn.height()) / 2), drawn),
                    picture);
  painter.end();

  // Written whole or not at all: a reader of the cache never finds half a file.
  const QString path = ImageCache::cachedImagePath(address);
  // Creates the cache folder first, because it may not exist yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  // A failed write is only logged; the drawn picture is still returned.
  if (!file.open(QIODevice::WriteOnly) || !boxed.save(&file, "JPG", 100) || !file.commit()) {
    Log::info(QStringLiteral("product share: the drawn picture could not be cached"));
  }
  return boxed;
}
