// The older product detail page: its fixed frame, the detail request and its
// reply, and the building of the blocks from the reply. The table and the
// footer are in ProductDetailVCTable.cpp; the option choice and the order in
// their own files.
#include "catalog/ProductDetailVC.h"

#include "catalog/ProductModule.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductDetail.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/ServerPicture.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

using namespace ReplyValues;

namespace {

// The picture block is 190 points high and the picture a 100-point square in its middle, so the
// picture stands (190 - 100) / 2 = 45 points below the block's top.
constexpr double kOlderDetailPictureBlock = 190;
constexpr double kOlderDetailPictureSide = 100;
constexpr double kOlderDetailDescHeight = 58;
// The price block and the gap under it together move offsetY_ down by 65 points.
constexpr double kOlderDetailPriceBlock = 60;
constexpr double kOlderDetailPriceGap = 5;
// Room left under the table for the buy bar.
constexpr double kOlderDetailContentTail = 110;

// A page-made option row carries only its "propertyName", with none of the value lists the reply's
// property records have.
QVariantMap olderDetailRow(const char *name) {
  return {{QStringLiteral("propertyName"), QString::fromUtf8(name)}};
}

}  // namespace

// Nothing is built here; loadView makes the frame and viewDidLoad sends the request.
ProductDetailVC::ProductDetailVC(QObject *parent) : PushedScreen(parent) {}

ProductDetailVC::~ProductDetailVC() = default;

// ---- the fixed frame ----

void ProductDetailVC::loadView() {
  // The root view is set first because the three builders below add their views to it.
  setView(newScreenRoot());
  initTitleBar();
  initMainContView();
  initBuyBtn();
}

void ProductDetailVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("商品详情"), true, false, 2);
}

void ProductDetailVC::initMainContView() {
  // The scroll view starts under the title bar yet is as high as the whole screen, so its lower
  // part runs under the buy bar; kOlderDetailContentTail leaves content room for that.
  mainScroll_ = new ScrollView(
      QRectF(0, kTitleBarBottom, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight()));
  mainScroll_->setTag(kMainScrollTag);
  mainScroll_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#f0eff4")));
  mainScroll_->setShowsVerticalScrollIndicator(false);
  view()->addSubview(mainScroll_);
}

void ProductDetailVC::initBuyBtn() {
  const double width = AppDelegate::sharePhoneWidth();
  // The bar hugs the screen's bottom: on a screen 568 points high it starts at 568 - 50 = 518.
  auto *bar = new View(QRectF(0, AppDelegate::sharePhoneHeight() - kBuyBarHeight, width, kBuyBarHeight));
  bar->setBackgroundColor(Qt::white);
  view()->addSubview(bar);
  // 306 wide on a 320-point screen, as wide less the margins on others.
  submitBtn_ = new Button(QRectF(7, 8, width - 14, 33));
  submitBtn_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n.png")));
  submitBtn_->setTitle(QStringLiteral("立即购买"));
  submitBtn_->setTitleColor(Qt::white);
  submitBtn_->setTitleFont(Font::systemFont(15));
  // readOptionRows turns it on for an SKU module whose reply has no property records.
  submitBtn_->setEnabled(false);
  connect(submitBtn_, &Button::touchUpInside, this, &ProductDetailVC::BuyProduct);
  bar->addSubview(submitBtn_);
}

// ---- the request and its reply ----

void ProductDetailVC::viewDidLoad() {
  // The shared service reports to one target only, so this page takes it over before asking for
  // the detail.
  PushedScreen::viewDidLoad();
  phoneHavaChoosedPackage_ = false;
  showYiWaibao_ = false;
  isShow_ = true;
  selectedYiWaibao_ = false;
  needCheckRom_ = false;
  needCheckColor_ = false;
  isAlreadyHaveNum_ = false;
  isHaveMayYoulike_ = false;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The pairs in this order, up to the first one missing.
  requestDict_.clear();
  // Without "productId" neither pair is sent and the request goes out with an empty dictionary.
  const QVariant product = params_.value(QStringLiteral("productId"));
  if (!isNothing(product)) {
    requestDict_.insert(QStringLiteral("id"), product);
    const QVariant developer = params_.value(QStringLiteral("developId"));
    if (!isNothing(developer)) requestDict_.insert(QStringLiteral("developerId"), developer);
  }
  service.getProductDetail(requestDict_);
}

bool ProductDetailVC::onStack() const {
  NavigationController *nav = navigationController();
  // The const_cast only lets the const method look itself up in the stack's list.
  return nav != nullptr && nav->viewControllers().contains(const_cast<ProductDetailVC *>(this));
}

void ProductDetailVC::viewDidDisappear(bool animated) {
  PushedScreen::viewDidDisappear(animated);
  // Gone from the stack: a reply still under way must reach nothing.
  if (onStack()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is cleared only while it is still this page, so a page that took the service over
  // since keeps its replies.
  if (service.target() == this) service.setTarget(nullptr);
}

void ProductDetailVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden for every reply, even one that is then ignored below.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  // The service is shared, so a reply for another business code is not this page's.
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductDetail::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000")) {
    const QVariant body = bussineDataService::sharedDataService().rspInfo();
    // A body that is not a map is read as an empty reply.
    initDetailWithData(isMap(body) ? body.toMap() : QVariantMap());
  } else {
    ShowProgressHUDwithMessage(QStringLiteral("没有找到产品信息！"));
    initNoProductImageView();
  }
}

void ProductDetailVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (!isViewLoaded() || !onStack()) return;
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductDetail::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  // The service's "MSG" is shown when there is one, the fixed text otherwise.
  ShowProgressHUDwithMessage(isNothing(message) ? QStringLiteral("没有找到产品信息！") : textOf(message));
  initNoProductImageView();
}

void ProductDetailVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(AppDelegate::shareMyApplication().window(), text, kHudMs);
}

void ProductDetailVC::initNoProductImageView() {
  // Repeated failures keep a single empty-content picture.
  if (noProductImageView_) return;
  const Image empty = Image::named(QStringLiteral("has_no_content"));
  const QSizeF size = empty.size();
  const QRectF area = mainScroll_->frame();
  // The picture is centred in the scroll view's visible size: a 100x100 picture in a 320x568 area
  // lands at (110, 234).
  noProductImageView_ =
      new ImageView(QRectF(area.width() / 2 - size.width() / 2, area.height() / 2 - size.height() / 2,
                           size.width(), size.height()));
  noProductImageView_->setImage(empty);
  mainScroll_->addSubview(noProductImageView_);
}

// ---- building the page ----

void ProductDetailVC::initDetailWithData(const QVariantMap &reply) {
  const QVariant module = reply.value(QStringLiteral("moduleId"));
  // Without "moduleId" the former value stays; an empty one reads as 0 in the switches.
  if (!isJsonNull(module)) moduleId_ = textOf(module);
  moduleDetail_ = reply.value(QStringLiteral("moduleDetail"));

  const QVariant productValue = reply.value(QStringLiteral("productDetail"));
  // A reply without "productDetail" builds no block, though moduleId_ and moduleDetail_ are
  // already taken.
  if (isJsonNull(productValue)) return;
  const QVariantMap product = productValue.toMap();

  yiWaiBaoLink_ = textOf(product.value(QStringLiteral("yiWaiBaoLink")));
  saveProductUrl_ = textOf(product.value(QStringLiteral("productUrl")));
  saveProductDesc_ = textOf(product.value(QStringLiteral("desc")));
  const QVariant name = product.value(QStringLiteral("name"));
  // The name goes into the order fields as "productName".
  if (!isNothing(name)) sendData_.insert(QStringLiteral("productName"), name);

  const QVariant picture = product.value(QStringLiteral("imgURL"));
  if (!isJsonNull(picture)) {
    // Without a picture address no picture block is made and the description starts at the top.
    initProductImageView();
    LoadImage(textOf(picture));
  }

  // Each builder reads offsetY_ and then moves it down, so this order stacks the blocks: with a
  // picture, the description starts at 190 and the price block at 248.
  initProductDescView();
  const QString desc = textOf(product.value(QStringLiteral("desc")));
  // The label shows "name,desc", or the name alone when the description is empty.
  descLabel_->setText(desc.isEmpty() ? textOf(name) : QStringLiteral("%1,%2").arg(textOf(name), desc));

  const QVariant detailAddress = product.value(QStringLiteral("allDetailUrl"));
  if (!isJsonNull(detailAddress)) allDetailUrl_ = textOf(detailAddress);

  initPriceViewAndShareView();
  // The texts go into labels that initPriceViewAndShareView just made.
  writePriceTexts(product);

  const QVariantList gifts = mapEntriesIn(product.value(QStringLiteral("gifts")));
  if (!gifts.isEmpty()) {
    const bool oneEmpty =
        gifts.size() == 1 && textOf(gifts.first().toMap().value(QStringLiteral("giftDetail"))).isEmpty();
    // A single gift with an empty "giftDetail" counts as no gift at all, yet the 54 points are
    // still added: three gifts add 3 * 44 + 54 = 186.
    gifts_ = oneEmpty ? QVariantList() : gifts;
    tableViewHeight_ += gifts_.size() * kRowHeight + 54;
  }

  // The option rows come after the gifts because tableViewHeight_ sums the sections in table
  // order.
  readOptionRows(reply);

  const QVariant evaluation = product.value(QStringLiteral("evaluateResult"));
  if (!isJsonNull(evaluation)) {
    evaluateInfo_ = QVariantList{evaluation.toMap()};
    tableViewHeight_ += 54;
  }

  const QList<QVariantMap> recommendations = mapsIn(product.value(QStringLiteral("maybeYourLiker")));
  // The recommendation strip and the detail button exclude each other as the table's footer.
  isHaveMayYoulike_ = !recommendations.isEmpty();
  if (isHaveMayYoulike_) {
    initMayYouLikeBlock(recommendations);
  } else {
    initCheckDetailBtn(10);
    tableViewHeight_ += 30;
  }

  giftOrInstruction_ = textOf(reply.value(QStringLiteral("giftOrInstruction")));
  tableViewHeight_ += 50;

  // The table is built last, once tableViewHeight_ holds every section.
  initDataTableView();
  mainScroll_->setContentSize(QSizeF(0, offsetY_ + kOlderDetailContentTail));
}

void ProductDetailVC::readOptionRows(const QVariantMap &reply) {
  const int module = moduleId_.toInt();
  // The row count is read after the page's own rows are appended: a phone with two property
  // records has three rows, 3 * 44 + 44 = 176.
  auto grow = [this](double extra) { tableViewHeight_ += propertyDictList_.size() * kRowHeight + extra; };
  const QVariant phone = reply.value(QStringLiteral("phoneDetail"));
  const QVariant sim = reply.value(QStringLiteral("simDetail"));
  const QVariant net = reply.value(QStringLiteral("netDetail"));
  // Only the first detail present is read: phone before SIM before broadband.
  if (!isJsonNull(phone)) {
    const QVariantMap phoneDetail = phone.toMap();
    // No property list is an empty one: the page's own rows still come.
    propertyDictList_ = mapEntriesIn(phoneDetail.value(QStringLiteral("propertyList")));
    // Counted before the page's rows are appended, so only the reply's records count; the other
    // branches never set it.
    propetryNum_ = static_cast<int>(propertyDictList_.size());
    const bool skuModule = module == ProductModule::kContractPhone || module == ProductModule::kPhone ||
                           module == ProductModule::kAccessory;
    if (skuModule) skuList_ = mapEntriesIn(phoneDetail.value(QStringLiteral("skuList")));
    // With nothing to choose, the SKU is matched on no chosen values at once and buying is
    // allowed.
    if (skuModule && propetryNum_ == 0) {
      matchChosenSku();
      submitBtn_->setEnabled(true);
    }
    if (module == ProductModule::kPhone) {
      propertyDictList_ << olderDetailRow("方式");
      grow(kRowHeight);
    } else if (module == ProductModule::kAccessory) {
      grow(0);
    } else if (module == ProductModule::kContractPhone) {
      propertyDictList_ << olderDetailRow("合约") << olderDetailRow("号码");
      grow(0);
    }
  } else if (!isJsonNull(sim)) {
    const QVariantMap simDetail = sim.toMap();
    propertyDictList_ = mapEntriesIn(simDetail.value(QStringLiteral("propertyList")));
    propertyDictList_ << olderDetailRow("套餐") << olderDetailRow("号码");
    grow(0);
    // A missing "bsuiPkg" or "packageType" gives an empty list, as toMap of a missing value is an
    // empty map.
    packageTypeList_ =
        mapEntriesIn(simDetail.value(QStringLiteral("bsuiPkg")).toMap().value(QStringLiteral("packageType")));
  } else if (!isJsonNull(net)) {
    const QVariantMap netDetail = net.toMap();
    cardOrderKeyValuelist_ = mapEntriesIn(netDetail.value(QStringLiteral("cardOrderKeyValuelist")));
    propertyDictList_ = mapEntriesIn(netDetail.value(QStringLiteral("propertyList")));
    const QVariant sku = netDetail.value(QStringLiteral("skuId"));
    // The broadband SKU goes straight into the order fields.
    if (!isNothing(sku)) sendData_.insert(QStringLiteral("skuId"), sku);
    propertyDictList_ << olderDetailRow("地址和套餐");
    grow(0);
  }
}

void ProductDetailVC::initProductImageView() {
  // A second call adds nothing and leaves offsetY_ as it was.
  if (productImgView_) return;
  const double width = AppDelegate::sharePhoneWidth();
  auto *block = new View(QRectF(0, 0, width, kOlderDetailPictureBlock));
  block->setBackgroundColor(Qt::white);
  // On a 320-point screen the square sits at x = 110, y = 45.
  productImgView_ = new ImageView(QRectF((width - kOlderDetailPictureSide) / 2,
                                         (kOlderDetailPictureBlock - kOlderDetailPictureSide) / 2,
                                         kOlderDetailPictureSide, kOlderDetailPictureSide));
  // The picture is fitted for the display only; the cache keeps it as fetched.
  productImgView_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  block->addSubview(productImgView_);
  mainScroll_->addSubview(block);
  offsetY_ += kOlderDetailPictureBlock;
}

void ProductDetailVC::LoadImage(const QString &address) {
  // The fetch may end after the page is gone; the guarded pointer then drops the picture.
  const QPointer<ProductDetailVC> page(this);
  PictureFetcher::load(address, productImgView_, [page](const QImage &picture) {
    if (page) page->showPicture(picture);
  });
}

void ProductDetailVC::showPicture(const QImage &picture) {
  // A failed fetch gives a null picture, which leaves the view as it was.
  if (productImgView_ && !picture.isNull())
    productImgView_->setImage(ServerPicture::atOnePixelPerPoint(picture));
}

void ProductDetailVC::initProductDescView() {
  if (descLabel_) return;
  descLabel_ = new InsetsLabel(QRectF(0, offsetY_, AppDelegate::sharePhoneWidth(), kOlderDetailDescHeight),
                               EdgeInsets{0, 10, 0, 10});
  descLabel_->setNumberOfLines(0);
  descLabel_->setAdjustsFontSizeToFitWidth(true);
  descLabel_->setBackgroundColor(Qt::transparent);
  mainScroll_->addSubview(descLabel_);
  offsetY_ += kOlderDetailDescHeight;
}

void ProductDetailVC::initPriceViewAndShareView() {
  // The discount label marks that the block was already built.
  if (discountPrice_) return;
  const double width = AppDelegate::sharePhoneWidth();
  // The share button keeps to the right edge on screens wider than 320 points.
  const double right = width - 320;
  auto *block = new View(QRectF(0, offsetY_, width, kOlderDetailPriceBlock));
  block->setBackgroundColor(Qt::white);

  discountPrice_ = new Label(QRectF(10, 10, 160, 20));
  discountPrice_->setFont(Font::systemFont(16));
  discountPrice_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#d73902")));
  block->addSubview(discountPrice_);

  sailPriceLable_ = new CrossLineLable(QRectF(10, 30, 180, 20));
  sailPriceLable_->setFont(Font::systemFont(14));
  sailPriceLable_->setTextColor(Qt::lightGray);
  block->addSubview(sailPriceLable_);

  ifHaveView_ = new ImageView(QRectF(175, 13, 27, 13));
  ifHaveView_->setImage(Image::named(QStringLiteral("lable_content_sku_y")));
  block->addSubview(ifHaveView_);

  auto *divider = new ImageView(QRectF(240 + right, 5, 1, 50));
  divider->setImage(Image::named(QStringLiteral("list_nav_line_s")));
  block->addSubview(divider);

  shareButton_ = new Button(QRectF(237 + right, 0, 83, 60));
  shareButton_->setImage(Image::named(QStringLiteral("btn_share_n")));
  shareButton_->setImage(Image::named(QStringLiteral("btn_share_p")), Button::Highlighted);
  // The insets raise the icon and the title insets put "分享" under it.
  shareButton_->setImageEdgeInsets(EdgeInsets{-10, 15, 10, -15});
  shareButton_->setTitle(QStringLiteral("分享"));
  shareButton_->setTitleFont(Font::systemFont(14));
  shareButton_->setTitleColor(Qt::black);
  shareButton_->setTitleColor(QColor(255, 165, 0), Button::Highlighted);
  shareButton_->setTitleEdgeInsets(EdgeInsets{13, -18, -20, 0});
  connect(shareButton_, &Button::touchUpInside, this, &ProductDetailVC::share);
  block->addSubview(shareButton_);

  mainScroll_->addSubview(block);
  offsetY_ += kOlderDetailPriceBlock + kOlderDetailPriceGap;
}

// productPrice_ is set only for contract phones, accessories, number cards and phones; broadband
// and other modules leave it as it was.
void ProductDetailVC::writePriceTexts(const QVariantMap &product) {
  const QString discount = textOf(product.value(QStringLiteral("discountPrice")));
  const QString sail = textOf(product.value(QStringLiteral("sailPrice")));
  switch (moduleId_.toInt()) {
    case ProductModule::kContractPhone:
    case ProductModule::kAccessory:
      // With discount "1999" the label reads "折扣价:￥1999元".
      discountPrice_->setText(QStringLiteral("折扣价:￥%1元").arg(discount));
      sailPriceLable_->setText(QStringLiteral("原价:￥%1元").arg(sail));
      productPrice_ = discount;
      break;
    case ProductModule::kNumberCard:
      discountPrice_->setText(QStringLiteral("预存款:￥%1元").arg(sail));
      sailPriceLable_->setHidden(true);
      productPrice_ = sail;
      break;
    case ProductModule::kPhone:
      discountPrice_->setText(QStringLiteral("裸机价:￥%1元").arg(sail));
      sailPriceLable_->setHidden(true);
      productPrice_ = sail;
      break;
    case ProductModule::kBroadband:
      // The upper end of the broadband range is the fixed 1800 of the text.
      discountPrice_->setText(QStringLiteral("价格:￥%1～1800元").arg(sail));
      sailPriceLable_->setHidden(true);
      break;
    default:
      // Other modules blank both labels but leave the struck-through label shown.
      discountPrice_->setText(QString());
      sailPriceLable_->setText(QString());
      break;
  }
}
