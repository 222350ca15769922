// The choosers the option rows of the product detail page open, what each
// hands back, the order check and the hand-over to the order form, and the
// product's share.
#include <algorithm>
#include <iterator>

#include "catalog/NewProductDetailVC.h"
#include "catalog/OrderCheck.h"
#include "catalog/PackManager.h"
#include "catalog/ProductDetailShare.h"
#include "catalog/ProductModule.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "shell/ScreenRegistry.h"

using namespace ReplyValues;

namespace {

// The records of a detail reply that make a product the agent can buy.
constexpr const char *kDetailKinds[] = {"netDetail", "phoneDetail", "productDetail", "simDetail"};

}  // namespace

// The chooser's answer is turned into a call to a store method on this page. The page and button
// are held weakly: if the page is gone nothing runs; if only the button is gone, store gets null,
// which each store method checks.
OrderChoosers::Chosen NewProductDetailVC::whenChosen(Button *sender,
                                                     void (NewProductDetailVC::*store)(Button *,
                                                                                       const QVariantMap &)) {
  // The chooser may answer after the page or its row has gone.
  return [page = QPointer<NewProductDetailVC>(this), button = QPointer<Button>(sender),
          store](const QVariantMap &choice) {
    if (page) (page->*store)(button, choice);
  };
}

void NewProductDetailVC::phoneBuyTypeChoose(Button *sender) {
  if (sender == nullptr) return;
  // Choosing phone-only selects it and deselects the contract button, putting back its width and
  // title. It also drops the chosen contract package and removes the phone-number row.
  if (sender == onlyPhoneBtn_) {
    sender->setSelected(true);
    if (contractBtn_) {
      contractBtn_->setSelected(false);
      // The contract button is put back to 60 wide here, because contractPackageChosen widens it
      // to fit the package text.
      contractBtn_->setFrame(QRectF(100, 50, 60, 28));
      contractBtn_->setTitle(QStringLiteral("合约机"));
    }
    packageInfoDict_.clear();
    removePhoneNumberModule();
  } else if (sender == contractBtn_) {
    chooseContract(sender);
  }
}

void NewProductDetailVC::chooseContract(Button *sender) {
  // A contract package depends on the SKU, so the chooser is refused with a message until the
  // product options are chosen.
  if (skuId_.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("请先选择商品属性"));
    return;
  }
  // With no maker installed, pushScreen gets nullptr, and the missing label names the chooser.
  const auto &make = OrderChoosers::makers().contractPackage;
  // skuId is always sent; productId and moduleId are added only when the page has them.
  QVariantMap attributes{{QStringLiteral("skuId"), skuId_}};
  if (params_.contains(QStringLiteral("productId")))
    attributes.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  if (!moduleId_.isEmpty()) attributes.insert(QStringLiteral("moduleId"), moduleId_);
  pushScreen(
      *this,
      make ? make(attributes, whenChosen(sender, &NewProductDetailVC::contractPackageChosen)) : nullptr,
      {.missing = QStringLiteral("contract package chooser")});
}

void NewProductDetailVC::contractPackageChosen(Button *sender, const QVariantMap &package) {
  packageInfoDict_ = package;
  if (sender != nullptr) {
    sender->setSelected(false);
    // The title joins the low cost and the package type name; for example "99" and "A" give
    // "99【A】".
    const QString text = QStringLiteral("%1【%2】")
                             .arg(textOf(package.value(QStringLiteral("_lowCost"))),
                                  textOf(package.value(QStringLiteral("packTypeName"))));
    const double width = Label::textSize(text, sender->titleFont(), QSizeF(1e6, 33), 1).width();
    // The button width follows the one-line text width plus 20 when the text is wider than 100,
    // and is 120 otherwise. For example, text 130 wide gives 150, and text 80 wide gives 120.
    sender->setFrame(QRectF(sender->frame().topLeft(), QSizeF(width > 100 ? width + 20 : 120, 33)));
    sender->setTitle(text);
    sender->setSelected(true);
  }
  // For the phone module, a contract package also needs a number: the number row is added and
  // phone-only is deselected.
  if (ProductModule::is(moduleId_, ProductModule::kPhone)) {
    initViewWithPropetryDict_withPropetryOrOptions(propertyRecord("号码", "请选择号码"), kNumberRowTag);
    if (onlyPhoneBtn_) onlyPhoneBtn_->setSelected(false);
  }
}

void NewProductDetailVC::choosePhoneNumber(Button *sender) {
  // The number button stays unselected until phoneNumberChosen gets a number back.
  if (sender != nullptr) sender->setSelected(false);
  const auto &make = OrderChoosers::makers().phoneNumber;
  QVariantMap params;
  if (params_.contains(QStringLiteral("productId")))
    params.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  pushScreen(*this, make ? make(params, whenChosen(sender, &NewProductDetailVC::phoneNumberChosen)) : nullptr,
             {.missing = QStringLiteral("phone number chooser")});
}

void NewProductDetailVC::phoneNumberChosen(Button *sender, const QVariantMap &number) {
  // The number is stored even when its button has gone, so checkData still sees it.
  phoneNumberInfoDict_ = number;
  if (sender == nullptr) return;
  sender->setTitle(textOf(number.value(QStringLiteral("phoneNum"))));
  sender->setSelected(true);
}

void NewProductDetailVC::chooseSIMPackage(Button *sender) {
  // Package types come from simDetail.bsuiPkg.packageType; if bsuiPkg is not a map or packageType
  // is not a list, the chooser gets an empty list.
  const QVariant bsui =
      productDetailDict_.value(QStringLiteral("simDetail")).toMap().value(QStringLiteral("bsuiPkg"));
  const QVariant types = isMap(bsui) ? bsui.toMap().value(QStringLiteral("packageType")) : QVariant();
  const auto &make = OrderChoosers::makers().simPackage;
  pushScreen(*this,
             make ? make(isList(types) ? types.toList() : QVariantList(),
                         whenChosen(sender, &NewProductDetailVC::simPackageChosen))
                  : nullptr,
             {.missing = QStringLiteral("SIM package chooser")});
}

void NewProductDetailVC::simPackageChosen(Button *sender, const QVariantMap &package) {
  const QVariant modes = package.value(QStringLiteral("packageModes"));
  // The chosen package's modes go to the shared PackManager before anything else, whether or not
  // the button still exists.
  PackManager::shareInstance().setPackageModes(isList(modes) ? modes.toList() : QVariantList());
  SIMPackageInfoDict_ = package;
  if (sender == nullptr) return;
  // The title lists the name, voice, data and message allowances, separated by commas.
  const QString text = QStringLiteral("%1,%2,%3,%4")
                           .arg(textOf(package.value(QStringLiteral("packageName"))),
                                textOf(package.value(QStringLiteral("packageInlandVoice"))),
                                textOf(package.value(QStringLiteral("packageInlandFlow"))),
                                textOf(package.value(QStringLiteral("packageInlandMessage"))));
  // The title is set only for the selected state, which setSelected(true) below makes visible.
  sender->setTitle(text, Button::Selected);
  sender->setTitleFont(Font::systemFont(14));
  // The button spans the view's width minus 20 on each side.
  sender->setFrame(QRectF(20, 50, view()->frame().width() - 40, 28));
  sender->setSelected(true);
}

void NewProductDetailVC::chooseAreaAndPackage(Button *sender) {
  // The chooser's city list is netDetail.cardOrderKeyValuelist, or an empty list when that is not
  // a list.
  const QVariant cities = productDetailDict_.value(QStringLiteral("netDetail"))
                              .toMap()
                              .value(QStringLiteral("cardOrderKeyValuelist"));
  const auto &make = OrderChoosers::makers().broadband;
  pushScreen(*this,
             make ? make(moduleId_, isList(cities) ? cities.toList() : QVariantList(),
                         whenChosen(sender, &NewProductDetailVC::areaAndPackageChosen))
                  : nullptr,
             {.missing = QStringLiteral("broadband chooser")});
}

void NewProductDetailVC::areaAndPackageChosen(Button *sender, const QVariantMap &choice) {
  broadbandInfoDict_ = choice;
  const QVariantMap package = choice.value(QStringLiteral("broadBandPkg")).toMap();
  // The price label shows the package cost to two decimals; for example a cost of 59.9 shows
  // "折扣价¥:59.90元". The label is updated even if the button has gone.
  if (priceLabel_) {
    priceLabel_->setText(QString::asprintf(
        "折扣价¥:%.2f元", static_cast<double>(floatValueOf(package.value(QStringLiteral("packCost"))))));
  }
  if (sender == nullptr) return;
  sender->setSelected(false);
  const QString text = textOf(package.value(QStringLiteral("packDesc")));
  sender->setTitle(text, Button::Selected);
  sender->setTitleFont(Font::systemFont(14));
  const double width = Label::textSize(text, Font::boldSystemFont(14), QSizeF(1e6, 28), 1).width();
  // The button is the measured text width plus 20 wide, starting 20 from the left.
  sender->setFrame(QRectF(20, 50, width + 20, 28));
  sender->setSelected(true);
}

// Every choice the page holds is gathered into one OrderChoices for OrderCheck::check, together
// with commitOrderDict_. An empty result means the order is complete; otherwise the returned
// message is shown and false is returned.
bool NewProductDetailVC::checkData() {
  OrderChoices choices;
  choices.params = params_;
  choices.moduleId = moduleId_;
  choices.detail = productDetailDict_;
  choices.productInfo = productInfo_;
  choices.packageInfo = packageInfoDict_;
  choices.phoneNumberInfo = phoneNumberInfoDict_;
  choices.simPackageInfo = SIMPackageInfoDict_;
  choices.broadbandInfo = broadbandInfoDict_;
  choices.contract = contractBtn_ && contractBtn_->isSelected();
  choices.needsNumber = ifNeedCheckPhoneNumber_;
  choices.insured = joinVixDrennic_;
  // The premium only counts while the insurance box is ticked.
  choices.premium = joinVixDrennic_ ? ginsengPremium_ : 0.0f;
  const QString missing = OrderCheck::check(choices, commitOrderDict_);
  if (missing.isEmpty()) return true;
  ShowProgressHUDwithMessage(missing);
  return false;
}

void NewProductDetailVC::submitOrder(Button *) {
  // At least one of the four detail records must be present, or submitting does nothing and shows
  // no message.
  const bool anyDetail = std::any_of(
      std::begin(kDetailKinds), std::end(kDetailKinds),
      [this](const char *kind) { return !isNothing(productDetailDict_.value(QString::fromLatin1(kind))); });
  // checkData runs only when a detail record exists, so its message never appears for a page
  // without product data.
  if (!anyDetail || !checkData()) return;
  commitOrderDict_.insert(QStringLiteral("moduleDetail"),
                          productDetailDict_.value(QStringLiteral("moduleDetail")));
  const QString form = QStringLiteral("CommitVC");
  // With no order form registered, the checked order is only logged, and nothing is pushed.
  if (!ScreenRegistry::contains(form)) {
    Log::info(QStringLiteral("NewProductDetailVC: order checked; no order form installed to hand it to"));
    return;
  }
  // The order form receives commitOrderDict_, with moduleDetail added above, under "ProductInfo".
  const QVariantMap receiveData{{QStringLiteral("ProductInfo"), commitOrderDict_}};
  pushScreen(*this,
             ScreenRegistry::create(
                 form, {{QString::fromLatin1(ScreenRegistry::kReceiveDataArgument), receiveData}}),
             {.missing = QStringLiteral("order form")});
}

void NewProductDetailVC::share() {
  // The link is productDetail.productUrl as text; when that is missing, the text is passed on as
  // it comes back.
  const QString link = textOf(
      productDetailDict_.value(QStringLiteral("productDetail")).toMap().value(QStringLiteral("productUrl")));
  ProductDetailShare::share(link, this);
}
