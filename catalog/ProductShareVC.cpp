#include "catalog/ProductShareVC.h"

#include "platform/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ProDuctShareManager.h"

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
  myDic_ = ProDuctShareManager::shareInstance().productShareDta();
  Log::info(QStringLiteral("product share: %1").arg(name()));
  SharePage::viewDidLoad();
}

void ProductShareVC::layoutContent(ScrollView *scroll) {
  const double width = AppDelegate::sharePhoneWidth();
  picture_ = new ImageView(QRectF(width / 2 - 100, 30, 200, 150));
  picture_->setImage(Image::named(QStringLiteral("xf")));
  scroll->addSubview(picture_);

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
  idLabel_->setTextColor(Qt::white);
  idLabel_->setTextAlignment(Qt::AlignHCenter);
  idLabel_->setBackgroundColor(Qt::transparent);
  scroll->addSubview(idLabel_);
}

ShareContent ProductShareVC::shareContent() const {
  ShareContent content;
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
