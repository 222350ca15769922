// The option rows of the older product detail page: what a tap on a row
// opens (a picker sheet or an order chooser), the SKU the chosen values
// name, the accident insurance row and the price label as choices change.
#include <QColor>

#include "catalog/DecimalAmount.h"
#include "catalog/OrderChoosers.h"
#include "catalog/PackManager.h"
#include "catalog/ProductDetailVC.h"
#include "catalog/ProductModule.h"
#include "catalog/PropertyCell.h"
#include "catalog/SkuMatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "shell/ScreenRegistry.h"
#include "tools/QVRCommonPickerView.h"

using namespace ReplyValues;

namespace {

// Reacts to taps on the option rows of the product detail page by opening a picker sheet or
// pushing an order chooser. The chosen values and packages are written into sendData_, the order
// payload, and the row text is kept in optionShown_ so that rebuilt cells show it again. After
// each property value, the chosen value codes are matched against skuList_; one match sets skuId,
// the premium, price, stock badge and submit button. Way, contract, number, broadband and
// insurance choices each recompute the price label from productPrice_, phoneNumPrice_, the package
// price and the ticked premium. kChoiceBlue marks a chosen value and kNotChosenGrey marks the
// "未选择" placeholder.
const QColor kChoiceBlue(0, 0, 255);
const QColor kNotChosenGrey(142, 142, 147);
// The SIM package row shows only the first 7 characters of the picked item's name, for example
// "标准套餐,通话" out of "标准套餐,通话100，流量5G".
constexpr int kSimRowShownChars = 7;

// Reads a record field as text through textOf, so a missing key gives whatever textOf makes of an
// empty QVariant.
QString choiceText(const QVariantMap &record, const char *key) {
  return textOf(record.value(QString::fromLatin1(key)));
}

// Copies what the record holds under `from`; a value it lacks is left out
// of the order, which the order form reads as null.
void choiceCopyOrDrop(QVariantMap &order, const char *key, const QVariantMap &record, const char *from) {
  const auto it = record.constFind(QString::fromLatin1(from));
  if (it != record.constEnd()) {
    order.insert(QString::fromLatin1(key), *it);
  } else {
    order.remove(QString::fromLatin1(key));
  }
}

// A premium counts only if it is not a null-like value, its text is not empty, and that text is
// not the literal word "null", as a reply may carry.
bool choiceHasPremium(const QVariant &premium) {
  return !isNothing(premium) && !textOf(premium).isEmpty() && textOf(premium) != QLatin1String("null");
}

}  // namespace

// ---- rows ----

int ProductDetailVC::optionRowNamed(const QString &propertyName) const {
  // Linear search that returns the first row whose propertyName matches, or -1 when the name has
  // no row, for example the 号码 row before a contract is chosen.
  for (int row = 0; row < propertyDictList_.size(); ++row) {
    if (textOf(propertyDictList_.at(row).toMap().value(QStringLiteral("propertyName"))) == propertyName)
      return row;
  }
  return -1;
}

// With no stored entry the cell shows the grey "未选择" placeholder. A stored entry shows its text,
// in blue only when it is marked chosen.
void ProductDetailVC::showOptionChoice(TableViewCell &cell, const QString &propertyName) const {
  const auto it = optionShown_.constFind(propertyName);
  const bool chosen = it != optionShown_.constEnd() && it->chosen;
  cell.detailTextLabel()->setText(it != optionShown_.constEnd() ? it->text : QStringLiteral("未选择"));
  cell.detailTextLabel()->setTextColor(chosen ? kChoiceBlue : kNotChosenGrey);
}

void ProductDetailVC::showOption(const QString &propertyName, const QString &text, bool chosen) {
  // The text is stored before the cell is touched, so a row that is off screen or rebuilt later
  // still picks up the value through showOptionChoice.
  optionShown_.insert(propertyName, OptionShown{text, chosen});
  const int row = optionRowNamed(propertyName);
  if (!dataTable_ || row < 0) return;
  // Only a cell the table returns for the row is updated; otherwise the stored entry waits for the
  // next build of the cell.
  if (TableViewCell *cell =
          dataTable_->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, kOptionSection)))
    showOptionChoice(*cell, propertyName);
}

// Used to block a row while its sheet is open and to release it when the sheet closes. Unknown
// names and missing cells are ignored.
void ProductDetailVC::setOptionTouches(const QString &propertyName, bool enabled) {
  const int row = optionRowNamed(propertyName);
  if (!dataTable_ || row < 0) return;
  if (TableViewCell *cell =
          dataTable_->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, kOptionSection)))
    cell->setUserInteractionEnabled(enabled);
}

// The table inserts and removes no single rows: section 1 is built again,
// and every row shows its choice again.
void ProductDetailVC::reloadOptionRows() {
  if (!dataTable_) return;
  dataTable_->reloadSections_withRowAnimation({kOptionSection}, TableViewRowAnimation::Fade);
  // Reloading rebuilds the cells, so each row's stored choice is applied again; otherwise rebuilt
  // cells would lose their text and colour.
  for (int row = 0; row < propertyDictList_.size(); ++row) {
    if (TableViewCell *cell =
            dataTable_->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, kOptionSection)))
      showOptionChoice(*cell,
                       textOf(propertyDictList_.at(row).toMap().value(QStringLiteral("propertyName"))));
  }
}

void ProductDetailVC::optionRowSelected(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Taps outside the property list are dropped after the deselect, so an index from a changing
  // list cannot read past its end.
  if (indexPath.row() < 0 || indexPath.row() >= propertyDictList_.size()) return;
  const QVariantMap property = propertyDictList_.at(indexPath.row()).toMap();
  const QString name = textOf(property.value(QStringLiteral("propertyName")));
  if (name == QStringLiteral("合约")) {
    // The 合约 chooser needs a full set of property values and a matched skuId, because the contract
    // packages are asked for that SKU.
    if (selectedPropetryDict_.size() != propetryNum_) {
      ShowProgressHUDwithMessage(QStringLiteral("请先选择商品属性"));
    } else if (textOf(sendData_.value(QStringLiteral("skuId"))).isEmpty()) {
      ShowProgressHUDwithMessage(QStringLiteral("暂无匹配的商品"));
    } else {
      openContractChooser(false);
    }
  } else if (name == QStringLiteral("号码")) {
    openNumberChooser();
  } else if (name == QStringLiteral("地址和套餐")) {
    openBroadbandChooser();
  } else if (name == QStringLiteral("套餐")) {
    showSimPackageSheet();
  } else {
    // Rows that open a sheet here are blocked until one of the sheet's callbacks releases them.
    // The 套餐 row blocks itself inside showSimPackageSheet.
    setOptionTouches(name, false);
    if (name == QStringLiteral("方式")) {
      showWaySheet();
    } else {
      showValueSheet(property);
    }
  }
}

void ProductDetailVC::evaluationRowSelected() {
  if (dataTable_)
    dataTable_->deselectRowAtIndexPath_animated(IndexPath::indexPathForRow_inSection(0, kEvaluateSection),
                                                true);
  // The evaluations page gets the productId when the page has one, and the first evaluation record
  // when any are loaded.
  QVariantMap params;
  if (params_.contains(QStringLiteral("productId")))
    params.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  if (!evaluateInfo_.isEmpty()) params.insert(QStringLiteral("evaluateResult"), evaluateInfo_.first());
  const QString name = QStringLiteral("ProductEvaluationVC");
  pushScreen(
      *this,
      ScreenRegistry::contains(name)
          ? ScreenRegistry::create(name, {{QString::fromLatin1(ScreenRegistry::kParamsArgument), params}})
          : nullptr,
      {.missing = QStringLiteral("evaluations page")});
}

// ---- property values and the SKU ----

void ProductDetailVC::showValueSheet(const QVariantMap &property) {
  const QString name = textOf(property.value(QStringLiteral("propertyName")));
  QList<DataDictionary_back_cart_item> rows;
  // Each value becomes a picker row with its display text as name and its id as code, so the pick
  // hands back both.
  for (const QVariantMap &value : mapsIn(property.value(QStringLiteral("propertyValueList")))) {
    DataDictionary_back_cart_item item;
    item.setITEM_NAME(choiceText(value, "propertyValue"));
    item.setITEM_CODE(choiceText(value, "propertyValueId"));
    rows << item;
  }
  // The callbacks hold a QPointer, so a sheet that outlives the page finds it null and does
  // nothing.
  QPointer<ProductDetailVC> page(this);
  auto *sheet = new QVRCommonPickerView(
      name, false, rows, -1, QString(),
      [page, name] {
        if (page) page->setOptionTouches(name, true);
      },
      [page, property, name, rows](qint64 index) {
        // An index outside the rows is ignored without releasing the row; a valid pick releases it
        // before the value is applied.
        if (!page || index < 0 || index >= rows.size()) return;
        page->setOptionTouches(name, true);
        page->valueChosen(property, rows.at(index).ITEM_NAME(), rows.at(index).ITEM_CODE());
      });
  sheet->show();
}

void ProductDetailVC::valueChosen(const QVariantMap &property, const QString &name, const QString &code) {
  const QString propertyName = textOf(property.value(QStringLiteral("propertyName")));
  const auto shown = optionShown_.constFind(propertyName);
  // Picking the value already shown is a no-op, so the SKU, premium and contract state are not
  // reset for nothing.
  if (shown != optionShown_.constEnd() && shown->text == name) return;
  showOption(propertyName, name);
  // Keyed by property name, so a new value for the same property replaces the former code instead
  // of adding one.
  selectedPropetryDict_.insert(propertyName, code);

  // The premium first, so that the matched SKU's price shows with its own. A
  // premium belongs to its SKU: with no SKU matched there is none to offer.
  const QVariantList found = SelectProductsByPropetrys(chosenCodes());
  // Worked cases: two properties with only colour chosen may match three SKUs, which leaves the
  // premium untouched. One SKU with a skuId shows its premium. No match, or one match without a
  // skuId, clears it.
  if (found.size() == 1 && !choiceText(found.first().toMap(), "skuId").isEmpty())
    showPremiumOf(found.first().toMap());
  else if (found.size() <= 1)
    showPremiumOf({});
  matchChosenSku();

  // Colour and memory texts also go into the order payload under their own keys.
  if (propertyName == QStringLiteral("颜色")) sendData_.insert(QStringLiteral("colorProp"), name);
  if (propertyName == QStringLiteral("内存")) sendData_.insert(QStringLiteral("ramProp"), name);
  // When myIndexPath_ is set, the 合约 row goes back to the grey placeholder and the contract fields
  // are nulled.
  if (myIndexPath_) {
    // A new value asks for a new contract package.
    showOption(QStringLiteral("合约"), QStringLiteral("未选择"), false);
    dropContractPackage();
  }
  // A phone whose package came through the 方式 sheet loses that package, its price and its style,
  // and 方式 returns to the placeholder.
  if (ProductModule::is(moduleId_, ProductModule::kPhone) && phoneHavaChoosedPackage_) {
    // The package was chosen for the former SKU: the way is asked again.
    dropContractPackage();
    phoneHavaChoosedPackage_ = false;
    phonePriceAfterChoosepackage_.clear();
    style_ = QString();
    showOption(QStringLiteral("方式"), QStringLiteral("未选择"), false);
  }
}

void ProductDetailVC::dropContractPackage() {
  // The keys stay present with null values instead of being removed, so openContractChooser and
  // the order form still see them set, but empty.
  for (const char *key : {"period", "pkgId", "packageName"})
    sendData_.insert(QString::fromLatin1(key), QVariant::fromValue(nullptr));
}

QVariantList ProductDetailVC::SelectProductsByPropetrys(const QStringList &codes) const {
  return SkuMatch::skusWithValues(skuList_, codes);
}

std::optional<QString> ProductDetailVC::makeSureSkuId(const QStringList &codes) const {
  const QVariantList found = SelectProductsByPropetrys(codes);
  // Only an unambiguous match yields an id; zero or several matches give nullopt. An empty skuId
  // in the single match comes back as an empty string.
  if (found.size() != 1) return std::nullopt;
  return choiceText(found.first().toMap(), "skuId");
}

QStringList ProductDetailVC::chosenCodes() const {
  QStringList codes;
  // Codes follow the map's key order, not the order of tapping, and each property adds exactly one
  // code.
  for (const QVariant &code : selectedPropetryDict_) codes << textOf(code);
  return codes;
}

void ProductDetailVC::matchChosenSku() {
  const QStringList codes = chosenCodes();
  const QVariantList found = SelectProductsByPropetrys(codes);
  // Several matches mean the choice is not yet complete, so skuId and the display are left as they
  // were.
  if (found.size() > 1) return;
  const QString skuId = found.size() == 1 ? makeSureSkuId(codes).value_or(QString()) : QString();
  // No match, or a match without an id, tells the user and sets skuId to null, so the 合约 row and
  // the contract way refuse to open.
  if (skuId.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有匹配的商品"));
    sendData_.insert(QStringLiteral("skuId"), QVariant::fromValue(nullptr));
    return;
  }
  sendData_.insert(QStringLiteral("skuId"), skuId);
  reShowViewWithProductInfo(found.first().toMap());
}

void ProductDetailVC::reShowViewWithProductInfo(const QVariantMap &sku) {
  setProductPrice(choiceText(sku, "discountPrice"));
  if (ProductModule::is(moduleId_, ProductModule::kContractPhone) ||
      ProductModule::is(moduleId_, ProductModule::kPhone)) {
    // Phone modules show the SKU's discount price plus the number price and the ticked premium,
    // for example 1999 + 50 + 99 giving "折扣价:2148.00元".
    const DecimalAmount price = DecimalAmount::of(productPrice_) + DecimalAmount::of(phoneNumPrice_) +
                                DecimalAmount::of(tickedPremium());
    showDiscountPrice(price.text(2));
  }
  // Only contract phones, phones and accessories go on to the stock badge and button; other
  // modules stop after the price.
  if (!ProductModule::is(moduleId_, ProductModule::kContractPhone) &&
      !ProductModule::is(moduleId_, ProductModule::kPhone) &&
      !ProductModule::is(moduleId_, ProductModule::kAccessory))
    return;
  const qint64 inventory = integerValueOf(sku.value(QStringLiteral("inventory")));
  // Stock of 11 or more takes the "y" badge and 1 to 10 the "s" badge. Zero or less takes the "w"
  // badge, shows the out-of-stock message and disables submit; stock 5, for example, gives "s"
  // with submit enabled.
  const char *badge = inventory >= 11  ? "lable_content_sku_y"
                      : inventory >= 1 ? "lable_content_sku_s"
                                       : "lable_content_sku_w";
  if (ifHaveView_) ifHaveView_->setImage(Image::named(QString::fromLatin1(badge)));
  if (inventory <= 0) ShowProgressHUDwithMessage(QStringLiteral("该商品暂时缺货"));
  if (submitBtn_) submitBtn_->setEnabled(inventory > 0);
}

void ProductDetailVC::showDiscountPrice(const QString &amount) {
  // Ignored while the price label does not exist; amount is inserted as given, so callers format
  // the decimals.
  if (discountPrice_) discountPrice_->setText(QStringLiteral("折扣价:%1元").arg(amount));
}

// ---- accident insurance ----

// A matched SKU decides the insurance: its premium shows the row, and a SKU
// without one takes the row away with the tick and the premium, so that no
// order carries another SKU's premium.
void ProductDetailVC::showPremiumOf(const QVariantMap &sku) {
  const QVariant premium = sku.value(QStringLiteral("ginsengPremium"));
  if (choiceHasPremium(premium)) {
    ginsengPremium_ = textOf(premium);
    showYiWaibao_ = true;
  } else {
    // Nothing was shown and nothing is held, so there is nothing to clear and the section is not
    // reloaded.
    if (!showYiWaibao_ && ginsengPremium_.isEmpty()) return;
    ginsengPremium_.clear();
    selectedYiWaibao_ = false;
    showYiWaibao_ = false;
  }
  if (dataTable_)
    dataTable_->reloadSections_withRowAnimation({kInsuranceSection}, TableViewRowAnimation::Fade);
}

// An unticked box contributes an empty text, which every price sum here adds through
// DecimalAmount::of.
QString ProductDetailVC::tickedPremium() const { return selectedYiWaibao_ ? ginsengPremium_ : QString(); }

TableViewCell *ProductDetailVC::insuranceCell(TableView &tableView) {
  const QString identifier = QStringLiteral("CustomCell_YiWaiBao");
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  // A new cell is made only when the table has none to reuse under this identifier.
  if (cell == nullptr) cell = new PropertyCell(TableViewCellStyle::Value1, identifier);
  // A reused cell brings the controls of its former row along.
  View *content = cell->contentView();
  // Only direct children tagged insuranceControl are deleted, so the cell's own labels stay and
  // reuse cannot stack a second checkbox or link.
  for (QWidget *old : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (old->property("insuranceControl").toBool()) delete old;
  }

  // The box shows checkbox_p when selected, with or without highlight, and checkbox_d otherwise.
  // It starts in the page's current ticked state.
  auto *box = new Button(QRectF(10, 5, 33, 33));
  box->setProperty("insuranceControl", true);
  box->setImage(Image::named(QStringLiteral("checkbox_d")));
  box->setImage(Image::named(QStringLiteral("checkbox_p")), Button::Selected);
  box->setImage(Image::named(QStringLiteral("checkbox_p")), Button::Selected | Button::Highlighted);
  box->setImage(Image::named(QStringLiteral("checkbox_d")), Button::Highlighted);
  box->setSelected(selectedYiWaibao_);
  // Reacts on touch down, not touch up, and passes the box so the toggle can update it directly.
  connect(box, &Button::touchDown, this, [this, box] { yiWaiBaoClicked(box); });
  content->addSubview(box);

  auto *title = new Label(QRectF(43, 0, 100, 21));
  title->setProperty("insuranceControl", true);
  title->setText(QStringLiteral("手机意外保"));
  title->setFont(Font::systemFont(15));
  content->addSubview(title);

  auto *link = new Button(QRectF(43, 21, 150, 21));
  link->setProperty("insuranceControl", true);
  link->setTitle(QStringLiteral("《Veltra手机意外保服务协议》"));
  link->setTitleColor(kChoiceBlue);
  link->setTitleFont(Font::systemFont(10));
  // The agreement link goes through checkXieYi, which refuses to open it until the box is ticked.
  connect(link, &Button::touchUpInside, this, [this] { checkXieYi(); });
  content->addSubview(link);

  // The yearly fee is shown with no decimals, in blue like a chosen value, and the row itself is
  // not selectable.
  cell->detailTextLabel()->setText(
      QStringLiteral("服务费%1元/年").arg(DecimalAmount::of(ginsengPremium_).text(0)));
  cell->detailTextLabel()->setTextColor(kChoiceBlue);
  cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  return cell;
}

void ProductDetailVC::yiWaiBaoClicked(Button *box) {
  // Toggles the tick and recomputes the price from product, number and ticked premium; unticking
  // drops the premium from the sum.
  selectedYiWaibao_ = !selectedYiWaibao_;
  if (box != nullptr) box->setSelected(selectedYiWaibao_);
  showDiscountPrice((DecimalAmount::of(productPrice_) + DecimalAmount::of(phoneNumPrice_) +
                     DecimalAmount::of(tickedPremium()))
                        .text(2));
}

void ProductDetailVC::checkXieYi() {
  // The agreement page opens only once insurance is ticked; it receives yiWaiBaoLink_ as its url
  // argument.
  if (!selectedYiWaibao_) {
    ShowProgressHUDwithMessage(QStringLiteral("请先勾选意外保"));
    return;
  }
  const QString name = QStringLiteral("ShowWebVC");
  pushScreen(*this,
             ScreenRegistry::contains(name)
                 ? ScreenRegistry::create(
                       name, {{QString::fromLatin1(ScreenRegistry::kUrlStrArgument), yiWaiBaoLink_}})
                 : nullptr,
             {.missing = QStringLiteral("web page")});
}

// ---- the way of buying a phone and the SIM package ----

void ProductDetailVC::showWaySheet() {
  const QString way = QStringLiteral("方式");
  // The way sheet needs every property chosen; each refusal here releases the 方式 row that
  // optionRowSelected blocked.
  if (selectedPropetryDict_.size() != propetryNum_) {
    ShowProgressHUDwithMessage(QStringLiteral("请先选择商品属性"));
    setOptionTouches(way, true);
    return;
  }
  if (makeSureSkuId(chosenCodes()) == QString()) {
    ShowProgressHUDwithMessage(QStringLiteral("暂无匹配的商品"));
    setOptionTouches(way, true);
    return;
  }
  QList<DataDictionary_back_cart_item> rows;
  // Two fixed rows without codes: index 0 is the bare phone and index 1 the contract phone, as the
  // pick callback below expects.
  for (const QString &text : {QStringLiteral("裸机"), QStringLiteral("合约机")}) {
    DataDictionary_back_cart_item item;
    item.setITEM_NAME(text);
    rows << item;
  }
  QPointer<ProductDetailVC> page(this);
  auto *sheet = new QVRCommonPickerView(
      way, false, rows, -1, QString(),
      [page, way] {
        if (page) page->setOptionTouches(way, true);
      },
      [page, way](qint64 index) {
        if (!page) return;
        if (index == 0) {
          page->showOption(way, QStringLiteral("裸机"));
          page->style_ = QStringLiteral("裸机");
          page->phoneHavaChoosedPackage_ = false;
          page->phonePriceAfterChoosepackage_.clear();
          // A bare phone leaves the contract behind: no package and no
          // number, or the order form would open as a contract form.
          page->dropContractPackage();
          // The number, its price and the 号码 row's stored text are dropped too, so a later
          // contract starts without a number.
          page->cardNum_.clear();
          page->phoneNumPrice_.clear();
          page->optionShown_.remove(QStringLiteral("号码"));
          // The 号码 row was appended last by contractChosen, so it is the one removed. The label
          // then shows the bare price, for example "裸机价:1999.00".
          if (page->isAlreadyHaveNum_) {
            page->propertyDictList_.removeLast();
            page->isAlreadyHaveNum_ = false;
            page->reloadOptionRows();
            if (page->discountPrice_)
              page->discountPrice_->setText(
                  QStringLiteral("裸机价:%1").arg(DecimalAmount::of(page->productPrice_).text(2)));
          }
        } else if (index == 1) {
          // A contract needs a matched skuId, since openContractChooser asks for packages of that
          // SKU.
          if (textOf(page->sendData_.value(QStringLiteral("skuId"))).isEmpty()) {
            page->ShowProgressHUDwithMessage(QStringLiteral("该商品暂时缺货"));
          } else {
            page->openContractChooser(true);
          }
        }
        // Any pick, including an index outside both rows, releases the 方式 row.
        page->setOptionTouches(way, true);
      });
  sheet->show();
}

void ProductDetailVC::showSimPackageSheet() {
  const QString row = QStringLiteral("套餐");
  // This row is routed here before optionRowSelected blocks rows, so it blocks itself until the
  // sheet closes.
  setOptionTouches(row, false);
  const QList<QVariantMap> packages = mapsIn(packageTypeList_);
  QList<DataDictionary_back_cart_item> rows;
  for (const QVariantMap &package : packages) {
    DataDictionary_back_cart_item item;
    // Each row names the package with its voice and data amounts, and carries pkgId as its code.
    item.setITEM_NAME(QStringLiteral("%1,通话%2，流量%3")
                          .arg(choiceText(package, "packageName"), choiceText(package, "packageInlandVoice"),
                               choiceText(package, "packageInlandFlow")));
    item.setITEM_CODE(choiceText(package, "pkgId"));
    rows << item;
  }
  QPointer<ProductDetailVC> page(this);
  auto *sheet = new QVRCommonPickerView(
      row, false, rows, -1, QString(),
      [page, row] {
        if (page) page->setOptionTouches(row, true);
      },
      [page, row, rows, packages](qint64 index) {
        if (!page || index < 0 || index >= rows.size()) return;
        page->showOption(row, rows.at(index).ITEM_NAME().left(kSimRowShownChars));
        page->setOptionTouches(row, true);
        page->sendData_.insert(QStringLiteral("pkgId"), rows.at(index).ITEM_CODE());
        // The package's own skuId replaces the order's skuId, or removes it when the package has
        // none.
        choiceCopyOrDrop(page->sendData_, "skuId", packages.at(index), "skuId");
        // The order form offers the package's start times from these.
        const QVariant modes = packages.at(index).value(QStringLiteral("packageModes"));
        // Anything other than a list is stored as an empty list, so a package with no modes clears
        // those of the former package.
        PackManager::shareInstance().setPackageModes(isList(modes) ? modes.toList() : QVariantList());
      });
  sheet->show();
}

// ---- choosers ----

void ProductDetailVC::openContractChooser(bool throughWay) {
  // The pairs end at the first value the page does not have.
  QVariantMap attributes;
  // The attributes are nested: skuId is sent only with a moduleId, and productId only with a skuId
  // in the payload.
  if (!moduleId_.isEmpty()) {
    attributes.insert(QStringLiteral("moduleId"), moduleId_);
    if (sendData_.contains(QStringLiteral("skuId"))) {
      attributes.insert(QStringLiteral("skuId"), sendData_.value(QStringLiteral("skuId")));
      if (params_.contains(QStringLiteral("productId")))
        attributes.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
    }
  }
  const auto &make = OrderChoosers::makers().contractPackage;
  QPointer<ProductDetailVC> page(this);
  ViewController *chooser = make ? make(attributes,
                                        [page, throughWay](const QVariantMap &package) {
                                          if (page) page->contractChosen(package, throughWay);
                                        })
                                 : nullptr;
  // The chooser is kept in choosePackageVC_; it is null when no maker is registered, and
  // pushScreen gets the missing text.
  choosePackageVC_ = chooser;
  pushScreen(*this, chooser, {.missing = QStringLiteral("contract package chooser")});
}

void ProductDetailVC::contractChosen(const QVariantMap &package, bool throughWay) {
  // Missing package fields are removed from the order rather than left from a former package.
  choiceCopyOrDrop(sendData_, "period", package, "period");
  choiceCopyOrDrop(sendData_, "pkgId", package, "pkgId");
  choiceCopyOrDrop(sendData_, "packageName", package, "packTypeName");
  // From the 合约 row only the row text changes, for example "畅享套餐24个月" from packTypeName and
  // period.
  if (!throughWay) {
    showOption(
        QStringLiteral("合约"),
        QStringLiteral("%1%2个月").arg(choiceText(package, "packTypeName"), choiceText(package, "period")));
    return;
  }
  phoneHavaChoosedPackage_ = true;
  style_ = QStringLiteral("合约机");
  // The package's totalPrice replaces the product price in every later phone price, until a new
  // value or a bare phone clears it.
  phonePriceAfterChoosepackage_ = choiceText(package, "totalPrice");
  // The 方式 row shows the lowest cost, the package name and the period, for example "99元畅享套餐24个月".
  showOption(QStringLiteral("方式"),
             QStringLiteral("%1元%2%3个月")
                 .arg(choiceText(package, "_lowCost"), choiceText(package, "packTypeName"),
                      choiceText(package, "period")));
  // The 号码 row is appended once; a later contract through the way sheet does not add a second one.
  if (!isAlreadyHaveNum_) {
    propertyDictList_.append(QVariantMap{{QStringLiteral("propertyName"), QStringLiteral("号码")}});
    isAlreadyHaveNum_ = true;
    reloadOptionRows();
  }
  // The contract price leaves out the insurance premium, and adds only the package total and the
  // number price.
  showDiscountPrice(
      (DecimalAmount::of(phonePriceAfterChoosepackage_) + DecimalAmount::of(phoneNumPrice_)).text(2));
}

void ProductDetailVC::openNumberChooser() {
  QVariantMap params;
  // The number chooser receives only the productId, when the page has one.
  if (params_.contains(QStringLiteral("productId")))
    params.insert(QStringLiteral("productId"), params_.value(QStringLiteral("productId")));
  const auto &make = OrderChoosers::makers().phoneNumber;
  QPointer<ProductDetailVC> page(this);
  ViewController *chooser = make ? make(params,
                                        [page](const QVariantMap &number) {
                                          if (page) page->numberChosen(number);
                                        })
                                 : nullptr;
  choosePhoneNumVC_ = chooser;
  pushScreen(*this, chooser, {.missing = QStringLiteral("phone number chooser")});
}

void ProductDetailVC::numberChosen(const QVariantMap &number) {
  const QVariant phoneNum = number.value(QStringLiteral("phoneNum"));
  // A null-like phone number becomes an empty text, which the 号码 row then shows.
  cardNum_ = isNothing(phoneNum) ? QString() : textOf(phoneNum);
  phoneNumPrice_ = choiceText(number, "phoneNumPrice");
  DecimalAmount price;
  // A number card shows its product price without the number price. A phone uses the package total
  // when one was chosen, and other modules add product and number prices; the ticked premium is
  // added last.
  if (ProductModule::is(moduleId_, ProductModule::kNumberCard)) {
    price = DecimalAmount::of(productPrice_);
  } else if (ProductModule::is(moduleId_, ProductModule::kPhone)) {
    price = DecimalAmount::of(phoneHavaChoosedPackage_ ? phonePriceAfterChoosepackage_ : productPrice_) +
            DecimalAmount::of(phoneNumPrice_);
  } else {
    price = DecimalAmount::of(phoneNumPrice_) + DecimalAmount::of(productPrice_);
  }
  showDiscountPrice((price + DecimalAmount::of(tickedPremium())).text(2));
  showOption(QStringLiteral("号码"), cardNum_);
  // For a number card, choosing a number is what enables submit.
  if (ProductModule::is(moduleId_, ProductModule::kNumberCard) && submitBtn_) submitBtn_->setEnabled(true);
}

void ProductDetailVC::openBroadbandChooser() {
  const auto &make = OrderChoosers::makers().firstBroadband;
  QPointer<ProductDetailVC> page(this);
  // The broadband chooser receives the module id and cardOrderKeyValuelist_; the pick comes back
  // through broadbandChosen while the page lives.
  pushScreen(*this,
             make ? make(moduleId_, cardOrderKeyValuelist_,
                         [page](const QVariantMap &choice) {
                           if (page) page->broadbandChosen(choice);
                         })
                  : nullptr,
             {.missing = QStringLiteral("broadband chooser")});
}

void ProductDetailVC::broadbandChosen(const QVariantMap &choice) {
  // The whole choice is kept in netInfoDict_; only its broadBandPkg part sets the price, pkgId and
  // row text.
  netInfoDict_ = choice;
  const QVariantMap package = choice.value(QStringLiteral("broadBandPkg")).toMap();
  if (discountPrice_)
    discountPrice_->setText(QStringLiteral("售价：%1元").arg(choiceText(package, "packCost")));
  // The package's packCode becomes the order's pkgId, and a package without one removes it.
  choiceCopyOrDrop(sendData_, "pkgId", package, "packCode");
  showOption(QStringLiteral("地址和套餐"), choiceText(package, "packDesc"));
  // A broadband pick enables submit without any stock check.
  if (submitBtn_) submitBtn_->setEnabled(true);
}
