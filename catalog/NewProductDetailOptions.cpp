// The option rows of the product detail page (colour, second property, way,
// number, SIM package, broadband) and the SKU the chosen values name.
#include <algorithm>

#include "catalog/NewProductDetailVC.h"
#include "catalog/PackManager.h"
#include "catalog/ProductModule.h"
#include "catalog/SkuMatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transform.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "tools/InsetsLabel.h"
#include "tools/UIImage+MQT.h"

using namespace ReplyValues;

// ---- option rows ----

Button *NewProductDetailVC::createPropetrtButton() {
  auto *button = new Button();
  button->setBackgroundImage(MQT::resizedImage(QStringLiteral("bg_content_select_n")));
  const Image hover = MQT::resizedImage_xPos_yPos(QStringLiteral("bg_content_select_hover"), 0.1, 0.2);
  button->setBackgroundImage(hover, Button::Selected);
  button->setBackgroundImage(hover, Button::Highlighted);
  button->setBackgroundImage(hover, Button::Selected | Button::Highlighted);
  button->setTitleFont(Font::boldSystemFont(16));
  button->setTitleColor(detailHex("#333333"));
  return button;
}

// Only a property whose propertyName is exactly "颜色" (colour) builds the colour row. Every other
// name builds a second-option row, so a third property makes another row of that kind.
void NewProductDetailVC::initViewWithPropetryDict(const QVariantMap &property) {
  const bool colour = textOf(property.value(QStringLiteral("propertyName"))) == QStringLiteral("颜色");
  initViewWithPropetryDict_withPropetryOrOptions(property, colour ? kColourRowTag : kSecondOptionRowTag);
}

// Builds one option row of kind code at the page's running bottom and sizes it to its buttons. It
// then moves offset_Y_ down by the row's height. Once a number row has been built,
// ifNeedCheckPhoneNumber_ is set and every later call returns at once, whatever its kind;
// removePhoneNumberModule clears the flag again.
void NewProductDetailVC::initViewWithPropetryDict_withPropetryOrOptions(const QVariantMap &record, int code) {
  if (ifNeedCheckPhoneNumber_) return;
  const double width = AppDelegate::sharePhoneWidth();
  // On a phone module, the number row is put in under the "方式" row, at lastpropetryLocation_,
  // rather than at the page bottom. The blocks under it are then restacked at the end.
  const bool insertedNumber = code == kNumberRowTag && ProductModule::is(moduleId_, ProductModule::kPhone);
  const double y = insertedNumber ? lastpropetryLocation_ : offset_Y_;

  auto *rowView = new View(QRectF(0, y, width, kMinRowHeight));
  rowView->setTag(code);
  // A second row of the same kind is shown but not kept: the first one stays the row of its kind.
  if (QPointer<View> *kept = optionRow(code); kept != nullptr && !*kept) *kept = rowView;
  rowView->setBackgroundColor(Qt::white);
  // The transform only shifts the drawing up by giftsHeight_. The frame set below, and so the
  // restacking, still uses the unshifted y.
  if (insertedNumber && giftsClosed()) rowView->setTransform(Transform::makeTranslation(0, -giftsHeight_));
  mainScroll_->addSubview(rowView);

  // The 35-high title leaves a 10-point gap above the first line of buttons, which starts at y 45.
  auto *title = new InsetsLabel(QRectF(0, 0, width, 35), EdgeInsets{0, 15, 0, 5});
  title->setBorderWidth(1);
  title->setBorderColor(detailHex("#eeeeee"));
  title->setFont(Font::boldSystemFont(14));
  title->setText(textOf(record.value(QStringLiteral("propertyName"))));
  rowView->addSubview(title);

  const QString value = textOf(record.value(QStringLiteral("propertyValue")));
  double need = 0;
  // Each button fires its handler on touchDown, with itself as sender. need tracks the lowest
  // button bottom so that the row grows to fit its buttons.
  auto addButton = [&](const QRectF &frame, const QString &text,
                       void (NewProductDetailVC::*action)(Button *)) {
    Button *button = createPropetrtButton();
    button->setFrame(frame);
    button->setTitle(text);
    connect(button, &Button::touchDown, this, [this, button, action] { (this->*action)(button); });
    rowView->addSubview(button);
    need = std::max(need, frame.bottom());
    return button;
  };

  switch (code) {
    case kColourRowTag:
    case kSecondOptionRowTag: {
      const QList<QVariantMap> values = mapsIn(record.value(QStringLiteral("propertyValueList")));
      const auto action = code == kColourRowTag ? &NewProductDetailVC::colorBtnClicked
                                                : &NewProductDetailVC::memoryBtnClicked;
      for (int i = 0; i < values.size(); ++i) {
        const QString id = textOf(values.at(i).value(QStringLiteral("propertyValueId")));
        // Values are laid out four per line, 70 apart across and 43 down. For example, the sixth
        // value (i = 5) lands at x 20+70 = 90 and y 45+43 = 88.
        Button *button = addButton(QRectF(20 + 70 * (i % 4), 45 + 43 * (i / 4), 60, 33),
                                   textOf(values.at(i).value(QStringLiteral("propertyValue"))), action);
        // The value id is kept as an integer tag. chooseValue turns it back into text to match the
        // entries of selectedPropetryList_.
        button->setTag(id.toInt());
        // A single value leaves nothing to choose. It is preselected, locked, held as the row's
        // chosen button and listed directly, without running the SKU match.
        if (values.size() == 1) {
          button->setSelected(true);
          button->setUserInteractionEnabled(false);
          (code == kColourRowTag ? selectedColorBtn_ : selectedMemoryBtn_) = button;
          selectedPropetryList_.append(id);
        }
      }
      // Height is 45 plus 43 per line. For example, seven values give (7+3)/4 = 2 lines and 131
      // points. With no values, need stays 0 and the row keeps kMinRowHeight.
      const auto lines = (values.size() + 3) / 4;
      if (lines > 0) need = 45 + 43 * lines;
      break;
    }
    case kWayRowTag:
      if (ProductModule::is(moduleId_, ProductModule::kPhone)) {
        // A phone module gets two buy-type buttons, and the "裸机" one starts selected. Both report
        // to phoneBuyTypeChoose.
        onlyPhoneBtn_ = addButton(QRectF(20, 45, 70, 33), QStringLiteral("裸机"),
                                  &NewProductDetailVC::phoneBuyTypeChoose);
        onlyPhoneBtn_->setSelected(true);
        contractBtn_ = addButton(QRectF(100, 45, 70, 33), QStringLiteral("合约机"),
                                 &NewProductDetailVC::phoneBuyTypeChoose);
      } else {
        // Other modules get one button titled with the record's propertyValue.
        addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::chooseContract);
      }
      break;
    case kNumberRowTag:
      // The flag is set here so that the check at the top blocks any further row while this number
      // row exists.
      ifNeedCheckPhoneNumber_ = true;
      addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::choosePhoneNumber);
      break;
    case kSimPackageRowTag: {
      // The package list is read from simDetail.bsuiPkg.packageType. If any step is missing or
      // that value is not a list, the row keeps only its title.
      const QVariant bsui =
          productDetailDict_.value(QStringLiteral("simDetail")).toMap().value(QStringLiteral("bsuiPkg"));
      const QVariant types = isMap(bsui) ? bsui.toMap().value(QStringLiteral("packageType")) : QVariant();
      if (!isList(types)) break;
      const QList<QVariantMap> packages = mapsIn(types);
      // A single package is chosen for the user. Its modes go to PackManager, and the button shows
      // name, voice, flow and message joined by "+". The package itself is kept in
      // SIMPackageInfoDict_. With several packages, or none, a placeholder button asks for a
      // choice.
      if (packages.size() == 1) {
        const QVariantMap &package = packages.first();
        const QVariant modes = package.value(QStringLiteral("packageModes"));
        // A packageModes value that is not a list stores an empty list of modes.
        PackManager::shareInstance().setPackageModes(isList(modes) ? modes.toList() : QVariantList());
        const QString joined = QStringLiteral("%1+%2+%3+%4")
                                   .arg(textOf(package.value(QStringLiteral("packageName"))),
                                        textOf(package.value(QStringLiteral("packageInlandVoice"))),
                                        textOf(package.value(QStringLiteral("packageInlandFlow"))),
                                        textOf(package.value(QStringLiteral("packageInlandMessage"))));
        Button *button = addButton(QRectF(20, 45, view()->frame().width() - 40, 33), joined,
                                   &NewProductDetailVC::chooseSIMPackage);
        button->setTitleFont(Font::systemFont(12));
        button->setContentEdgeInsets(EdgeInsets{0, 10, 0, 10});
        button->setSelected(true);
        SIMPackageInfoDict_ = package;
      } else {
        addButton(QRectF(20, 45, 120, 33), value, &NewProductDetailVC::chooseSIMPackage);
      }
      break;
    }
    case kBroadbandRowTag:
      addButton(QRectF(20, 45, 140, 33), value, &NewProductDetailVC::chooseAreaAndPackage);
      break;
    default:
      break;
  }

  // The row is never lower than kMinRowHeight. Its frame is set again now that its buttons are
  // known.
  const double height = std::max(kMinRowHeight, need);
  rowView->setFrame(QRectF(0, y, width, height));
  // Only the inserted number row pushes the lower blocks down, starting 10 points below its own
  // bottom.
  if (insertedNumber) restackBelow(y + height + 10);

  // offset_Y_ grows even for the inserted row, so the content height counts it although it sits
  // above the page bottom.
  offset_Y_ += height;
  // This is recorded only after the "方式" row, so that a later number row on a phone page goes
  // right under it.
  if (textOf(record.value(QStringLiteral("propertyName"))) == QStringLiteral("方式"))
    lastpropetryLocation_ = offset_Y_;
  setContentHeight();
}

void NewProductDetailVC::removePhoneNumberModule() {
  // Without a number row this does nothing. Otherwise the row is lifted out, the blocks below move
  // up, and the flag is cleared so that rows can be built again.
  if (!numberRow_) return;
  removeBlock(numberRow_);
  ifNeedCheckPhoneNumber_ = false;
}

// ---- the SKU ----

void NewProductDetailVC::colorBtnClicked(Button *sender) { chooseValue(selectedColorBtn_, sender); }

void NewProductDetailVC::memoryBtnClicked(Button *sender) { chooseValue(selectedMemoryBtn_, sender); }

// chosen is the row's selected-button slot (colour or memory), updated in place. For example, with
// the list ["11","21"] and colour 11 chosen, touching 12 gives ["21","12"].
void NewProductDetailVC::chooseValue(QPointer<Button> &chosen, Button *touched) {
  if (touched == nullptr) return;
  const QString id = QString::number(touched->tag());
  if (chosen) {
    // Touching the already chosen value changes nothing and does not rerun the SKU match.
    if (chosen->tag() == touched->tag()) return;
    // One id of each row in the list, never two.
    selectedPropetryList_.removeAll(QString::number(chosen->tag()));
    // The contains check keeps the new id from being listed twice.
    if (!selectedPropetryList_.contains(id)) selectedPropetryList_.append(id);
    chosen->setSelected(false);
  } else {
    // This is the row's first choice, so its id is simply appended.
    selectedPropetryList_.append(id);
  }
  touched->setSelected(true);
  chosen = touched;
  makeSureProductByPropetrys();
}

QVariantList NewProductDetailVC::SelectProductsByPropetrys(const QStringList &ids) const {
  // The ids arrive in the order the choices were made, not in row order.
  return SkuMatch::skusWithValues(skuList_, ids);
}

void NewProductDetailVC::makeSureProductByPropetrys() {
  const QVariantList found = SelectProductsByPropetrys(selectedPropetryList_);
  // Until the values name one SKU, the one chosen before stays.
  if (found.size() != 1) return;
  // productInfo_ and skuId_ change together. Then the prices, stock badge and insurance row are
  // refreshed from the new SKU.
  productInfo_ = found.first().toMap();
  skuId_ = textOf(productInfo_.value(QStringLiteral("skuId")));
  reViewProductInfo();
}

void NewProductDetailVC::makeSureProduct() {
  // Takes the first SKU without looking at any chosen values; initDetailWithData calls this only
  // when the list holds exactly one. An empty list leaves the product as it was.
  if (skuList_.isEmpty()) return;
  productInfo_ = skuList_.first().toMap();
  skuId_ = textOf(productInfo_.value(QStringLiteral("skuId")));
  reViewProductInfo();
}

std::optional<QString> NewProductDetailVC::makeSureSkuId(const QStringList &ids) const {
  // This is the same match with no side effects. It gives a SKU id only when the ids name exactly
  // one SKU, and nothing for none or several.
  const QVariantList found = SelectProductsByPropetrys(ids);
  if (found.size() != 1) return std::nullopt;
  return textOf(found.first().toMap().value(QStringLiteral("skuId")));
}

void NewProductDetailVC::reViewProductInfo() {
  const qint64 inventory = integerValueOf(productInfo_.value(QStringLiteral("inventory")));
  if (stockBadge_) {
    // Stock of 11 or more, 1 to 10, and 0 or less each pick their own badge. For example, an
    // inventory of 5 gets "lable_content_sku_s".
    const char *name = inventory >= 11  ? "lable_content_sku_y"
                       : inventory >= 1 ? "lable_content_sku_s"
                                        : "lable_content_sku_w";
    stockBadge_->setImage(Image::named(QString::fromLatin1(name)));
  }
  // Zero or negative stock also shows the sold-out message, but the SKU stays selected.
  if (inventory <= 0) ShowProgressHUDwithMessage(QStringLiteral("该商品已售罄！"));

  // The labels stay null until the price block is built, so each one is checked before use.
  if (priceLabel_)
    priceLabel_->setText(
        QStringLiteral("折扣价:¥%1元").arg(textOf(productInfo_.value(QStringLiteral("discountPrice")))));
  if (listPriceLabel_)
    listPriceLabel_->setText(
        QStringLiteral("原价:¥%1元").arg(textOf(productInfo_.value(QStringLiteral("sailPrice")))));

  // A nonzero ginsengPremium adds the accident insurance row, and zero removes it.
  if (integerValueOf(productInfo_.value(QStringLiteral("ginsengPremium"))) != 0) {
    initAccidentInsuranceView();
  } else {
    removeAccidentInsuranceView();
  }
}
