/*
 * Builds the contract-package screen and drives its round trips with the shared business data
 * service. loadView lays out two blocks inside a scroll view, each with a header, a tappable
 * choice row and detail rows. The y position is passed by reference, so each block starts where
 * the previous one ended. Every reply clears and refills the package and period lists, then
 * refresh shows the first package and first period and preselects either when it is the only one.
 * The tier tab strip is added after the first successful reply. Picker sheets write the chosen row
 * into the labels and fields, and saveClicked pops the screen before handing resultDictionary to
 * the block.
 */
#include "orders/ChoosePackageVC.h"

#include <algorithm>

#include "catalog/PackManager.h"
#include "platform/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ChoosePackageMessage.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

constexpr double kChoosePackageHeaderHeight = 30;
constexpr double kChoosePackageChoiceHeight = 40;
constexpr double kChoosePackageDetailHeight = 30;
// Left edge of every value column in the detail rows; the titles take this width.
constexpr double kChoosePackageValueX = 180;
// How long each text HUD stays up, in milliseconds.
constexpr int kChoosePackageHudMs = 1000;

const QColor kChoosePackageHeaderColor(236, 235, 241);
const QColor kChoosePackageDividerColor(169, 169, 169, 204);
const QColor kChoosePackageGrey(128, 128, 128);
const QColor kChoosePackageBlue(0, 0, 255);

// Used in the first request wherever attributes_ lacks productId or moduleId.
QVariant choosePackageJsonNull() { return QVariant::fromValue(nullptr); }

// A server value as text; absent and JSON null give a null string.
QString choosePackageText(const QVariantMap &map, const char *key) {
  return ReplyValues::textOf(map.value(QLatin1String(key)));
}

// Every label made here ignores touches, so taps inside a choice row reach the row's Button.
Label *choosePackageLabel(const QRectF &frame, const QString &text, View *parent) {
  auto *label = new Label(frame, parent);
  label->setFont(Font::systemFont(14));
  label->setText(text);
  label->setUserInteractionEnabled(false);
  return label;
}

void choosePackageHeader(const QString &text, double y, double width, View *content) {
  Label *header = choosePackageLabel(QRectF(0, y, width, kChoosePackageHeaderHeight), text, content);
  header->setBackgroundColor(kChoosePackageHeaderColor);
  header->setBorderWidth(0.5);
  header->setBorderColor(QColor(211, 211, 211));
}

// A half-point vertical line; both blocks place it at mid-width, from their first detail row down
// to the block's end.
void choosePackageDivider(double x, double top, double height, View *content) {
  auto *line = new View(QRectF(x, top, 0.5, height), content);
  line->setBackgroundColor(kChoosePackageDividerColor);
  line->setUserInteractionEnabled(false);
}

void choosePackageShowValue(Label *label, const QString &text, const QColor &color) {
  label->setText(text);
  label->setTextColor(color);
}

}  // namespace

ChoosePackageVC::ChoosePackageVC(QObject *parent) : PushedScreen(parent) {}

// An open sheet lives on the window; its blocks hold the screen weakly.
ChoosePackageVC::~ChoosePackageVC() = default;

// ---- view ----

void ChoosePackageVC::loadView() {
  const QSizeF screen = QSizeF(ApplicationWindow::screenSize());
  const double width = screen.width();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("套餐选择"), true, false, 1);

  // Keeps the area under the title bar white before createTabStrip adds the tier strip there.
  auto *band = new View(QRectF(0, kTitleBarBottom, width, 40));
  band->setBackgroundColor(Qt::white);
  root->addSubview(band);

  // The scroll area begins at a fixed 103, and its content height is the fixed kContentHeight, not
  // the height the blocks reach.
  scrollView_ = new ScrollView(QRectF(0, 103, width, screen.height() - 103));
  scrollView_->setBackgroundColor(Qt::white);
  scrollView_->setContentSize(QSizeF(width, kContentHeight));
  scrollView_->setBounces(true);
  scrollView_->setShowsVerticalScrollIndicator(false);
  root->addSubview(scrollView_);

  View *content = scrollView_->contentView();
  double y = 0;
  // Each build call moves y past what it adds, so the period block starts under the package block
  // and the save button sits 20 below the period block.
  buildPackageBlock(content, width, y);
  buildPeriodBlock(content, width, y);

  saveButton_ = new Button(QRectF(30, y + 20, width - 60, 33), content);
  saveButton_->setTitle(QStringLiteral("保存"));
  saveButton_->setTitleColor(Qt::white);
  saveButton_->setTitleFont(Font::systemFont(16));
  saveButton_->setBackgroundImage(Image::named(QStringLiteral("btn_alter_bg_p")).stretchable(8, 16));
  saveButton_->addTarget(
      Button::Event::TouchUpInside, [this] { saveClicked(); }, this);
}

// Adds the package header, the package choice row and the four package detail rows at y, and
// leaves y just below the fee row.
void ChoosePackageVC::buildPackageBlock(View *content, double width, double &y) {
  choosePackageHeader(QStringLiteral(" 确定套餐类型"), y, width, content);
  y += kChoosePackageHeaderHeight;

  packageRow_ = new Button(QRectF(0, y, width, kChoosePackageChoiceHeight), content);
  packageRow_->addTarget(
      Button::Event::TouchUpInside, [this] { choosePackage(); }, this);
  choosePackageLabel(QRectF(15, 0, 100, kChoosePackageChoiceHeight), QStringLiteral("套餐"), packageRow_);
  // packageValue_ shows the grey placeholder until refresh or a picker choice replaces it.
  packageValue_ = choosePackageLabel(QRectF(width / 2, 0, 120, kChoosePackageChoiceHeight),
                                     QStringLiteral("请选择套餐"), packageRow_);
  packageValue_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  packageValue_->setTextColor(kChoosePackageGrey);
  const Image arrow = Image::named(QStringLiteral("icon_item_right"));
  // Centres the arrow vertically at (40 - image height) / 2, so a 13-point-high image sits 13.5
  // below the row's top.
  auto *arrowView = new ImageView(QRectF(width - 25, (kChoosePackageChoiceHeight - arrow.size().height()) / 2,
                                         arrow.size().width(), arrow.size().height()),
                                  packageRow_);
  arrowView->setImage(arrow);
  arrowView->setUserInteractionEnabled(false);
  y += kChoosePackageChoiceHeight;

  const double detailsTop = y;
  // Captures y by reference, so each call places its row at the current y and moves y down 30. It
  // stores the value label through the reference argument and returns the title label.
  const auto detail = [&](const QString &title, Label *&value) {
    Label *titleLabel =
        choosePackageLabel(QRectF(0, y, kChoosePackageValueX, kChoosePackageDetailHeight), title, content);
    value = choosePackageLabel(
        QRectF(kChoosePackageValueX, y, width - kChoosePackageValueX - 10, kChoosePackageDetailHeight),
        QString(), content);
    y += kChoosePackageDetailHeight;
    return titleLabel;
  };
  // Only the voice title is kept, because packageConfirmed rewrites it by package name.
  voiceTitle_ = detail(QStringLiteral("    国内语音"), voice_);
  detail(QStringLiteral("    国内流量"), flow_);
  detail(QStringLiteral("    国内短彩信"), message_);
  // The long title stops short of the divider at mid-width, smaller where
  // a narrow screen leaves it less room.
  Label *feeTitle = choosePackageLabel(
      QRectF(0, y, std::min(kChoosePackageValueX - 2, width / 2 - 2), kChoosePackageDetailHeight),
      QStringLiteral("    套餐超出及其他业务资费"), content);
  // Shrinks the title, down to 10 points, rather than clip it in that width.
  feeTitle->setAdjustsFontSizeToFitWidth(true);
  feeTitle->setMinimumFontSize(10);
  // The fee value gets 70 points of height and unlimited lines, so a long tariff wraps; y then
  // moves 75, which is 5 more than the label.
  beyondFee_ = choosePackageLabel(QRectF(kChoosePackageValueX, y, width - kChoosePackageValueX - 10, 70),
                                  QStringLiteral("超出0.15元/分钟"), content);
  beyondFee_->setNumberOfLines(0);
  y += 75;
  // The divider runs from the first detail row to the new y: three rows of 30 plus 75 gives 165.
  choosePackageDivider(width / 2, detailsTop, y - detailsTop, content);
}

// Follows the package block's layout with the period choice row and three price rows. Here the
// detail lambda returns the value label.
void ChoosePackageVC::buildPeriodBlock(View *content, double width, double &y) {
  choosePackageHeader(QStringLiteral(" 请选择适合您的合约期限"), y, width, content);
  y += kChoosePackageHeaderHeight;

  periodRow_ = new Button(QRectF(0, y, width, kChoosePackageChoiceHeight), content);
  periodRow_->addTarget(
      Button::Event::TouchUpInside, [this] { chooseTimeStyle(); }, this);
  choosePackageLabel(QRectF(0, 0, 120, kChoosePackageChoiceHeight), QStringLiteral("    合约期限"),
                     periodRow_);
  periodValue_ = choosePackageLabel(QRectF(width / 2, 0, 120, kChoosePackageChoiceHeight),
                                    QStringLiteral("请选择期限"), periodRow_);
  periodValue_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  periodValue_->setTextColor(kChoosePackageGrey);
  const Image arrow = Image::named(QStringLiteral("icon_item_right"));
  auto *arrowView = new ImageView(QRectF(width - 25, (kChoosePackageChoiceHeight - arrow.size().height()) / 2,
                                         arrow.size().width(), arrow.size().height()),
                                  periodRow_);
  arrowView->setImage(arrow);
  arrowView->setUserInteractionEnabled(false);
  y += kChoosePackageChoiceHeight;

  const double detailsTop = y;
  const auto detail = [&](const QString &title, const QString &initial) {
    choosePackageLabel(QRectF(0, y, kChoosePackageValueX, kChoosePackageDetailHeight), title, content);
    Label *value = choosePackageLabel(
        QRectF(kChoosePackageValueX, y, width - kChoosePackageValueX - 10, kChoosePackageDetailHeight),
        initial, content);
    y += kChoosePackageDetailHeight;
    return value;
  };
  totalPriceValue_ = detail(QStringLiteral("    合约机总价"), QString());
  // The first-month and monthly values start with fixed text, which refresh overwrites from the
  // first period.
  firstMonth_ = detail(QStringLiteral("    首月返还"), QStringLiteral("100元"));
  monthly_ = detail(QStringLiteral("    每月返还"), QStringLiteral("83元"));
  // Three rows of 30 make this divider 90 high.
  choosePackageDivider(width / 2, detailsTop, y - detailsTop, content);
}

void ChoosePackageVC::viewDidLoad() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // This screen is set as the service target before each of its sends; replies arrive through the
  // HttpBackDelegate methods.
  service.setTarget(this);
  // A missing productId or moduleId goes as JSON null. skuId is not passed through orNull, so a
  // missing skuId goes as an invalid QVariant.
  const auto orNull = [this](const char *key) {
    const QVariant value = attributes_.value(QLatin1String(key));
    return value.isValid() ? value : choosePackageJsonNull();
  };
  // sendDic_ is kept because the retry in alertView_clickedButtonAtIndex sends it again; its
  // lowCost and pkgId are empty strings.
  sendDic_ = QVariantMap{{QStringLiteral("skuId"), attributes_.value(QStringLiteral("skuId"))},
                         {QStringLiteral("productId"), orNull("productId")},
                         {QStringLiteral("moduleId"), orNull("moduleId")},
                         {QStringLiteral("lowCost"), QStringLiteral("")},
                         {QStringLiteral("pkgId"), QStringLiteral("")}};
  service.package(sendDic_);
}

// ---- replies ----

void ChoosePackageVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden before any check, so a reply to another request also hides it.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  // Every list below is cleared before the checks, so a reply with another business code or with
  // an error leaves the pickers empty; costsData_ and the tab strip keep their values.
  pMonthData_.clear();
  periodData_.clear();
  dataSources_.clear();
  packStyleData_.clear();
  packIdData_.clear();
  packageTypes_.clear();
  if (result.value(QStringLiteral("bussineCode")).toString() != ChoosePackageMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) return;

  // The payload is read from the service's rspInfo, not from result.
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
  packageTypes_ = ReplyValues::mapsIn(reply.value(QStringLiteral("packageType")));
  costsData_ = ReplyValues::textsIn(reply.value(QStringLiteral("validLowCost")));
  // validLowCost_ supplies the strip's titles, while costsData_ maps a tab index back to a tier.
  validLowCost_ = costsData_;

  for (const QVariantMap &package : packageTypes_) {
    dataSources_.append(package);
    packStyleData_.append(choosePackageText(package, "packageName"));
    packIdData_.append(choosePackageText(package, "pkgId"));
  }
  // PackManager gets the first package's modes right away; packageConfirmed replaces them when a
  // package is picked.
  if (!packageTypes_.isEmpty()) {
    defautData_ = packageTypes_.first();
    PackManager::shareInstance().setPackageModes(defautData_.value(QStringLiteral("packageModes")).toList());
  }
  for (const QVariantMap &period : ReplyValues::mapsIn(reply.value(QStringLiteral("paMonthData")))) {
    pMonthData_.append(period);
    periodData_.append(choosePackageText(period, "period"));
  }
  // The strip is created once, from the first successful reply; later tier replies leave its
  // titles as they were.
  if (tabStrip_ == nullptr) createTabStrip();
  refresh();
}

void ChoosePackageVC::createTabStrip() {
  const double width = view()->bounds().width();
  tabStrip_ = new NavTabStrip(QRectF(0, 60, width, 33), false);
  tabStrip_->setBackgroundColor(Qt::white);
  tabStrip_->setLineColor(Qt::transparent);
  tabStrip_->setItemTitles(validLowCost_);
  tabStrip_->setDelegate(this);
  view()->addSubview(tabStrip_);
  // lowCost_ starts at the first tier, or is a null string when the reply offered none.
  lowCost_ = validLowCost_.value(0);
}

void ChoosePackageVC::refresh() {
  // Lists may come empty: the details then show nothing.
  const QVariantMap package = dataSources_.value(0);
  voice_->setText(choosePackageText(package, "packageInlandVoice"));
  flow_->setText(choosePackageText(package, "packageInlandFlow"));
  message_->setText(choosePackageText(package, "packageInlandMessage"));
  beyondFee_->setText(choosePackageText(package, "beyondFee"));

  const QVariantMap period = pMonthData_.value(0);
  // totalPrice_ is stored as well as shown, so resultDictionary carries the first period's price
  // when no period has been picked.
  totalPrice_ = choosePackageText(period, "rangePrice");
  totalPriceValue_->setText(totalPrice_);
  monthly_->setText(choosePackageText(period, "thawmon"));
  firstMonth_->setText(choosePackageText(period, "innetrtnfee"));

  // With exactly one period it is chosen for the user, filling timeStyle_ so that saveClicked
  // accepts it; with none or several, the label shows the grey placeholder.
  if (periodData_.size() == 1) {
    timeStyle_ = periodData_.first();
    choosePackageShowValue(periodValue_, timeStyle_, Qt::black);
  } else {
    choosePackageShowValue(periodValue_, QStringLiteral("请选择期限"), kChoosePackageGrey);
  }
  // A single package is preselected the same way and also fills packId_.
  if (packStyleData_.size() == 1) {
    packTypeName_ = packStyleData_.first();
    packId_ = packIdData_.first();
    choosePackageShowValue(packageValue_, packTypeName_, Qt::black);
  } else {
    choosePackageShowValue(packageValue_, QStringLiteral("请选择套餐"), kChoosePackageGrey);
  }
}

void ChoosePackageVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  // Failures with another business code only hide the HUD.
  if (result.value(QStringLiteral("bussineCode")).toString() != ChoosePackageMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  auto *alert =
      new AlertView(QStringLiteral("提示"),
                    ReplyValues::isNothing(message) ? QStringLiteral("获取数据失败！") : message.toString(),
                    this, QStringLiteral("取消"), {QStringLiteral("重试")});
  // The tag lets alertView_clickedButtonAtIndex ignore other alerts that this screen is delegate
  // of.
  alert->setTag(kRetryAlertTag);
  alert->show();
}

void ChoosePackageVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // The button is matched by its title, so only the retry button sends again and cancel does
  // nothing.
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The retry resends sendDic_, which is the first request with an empty lowCost, even after a
  // tier was chosen.
  service.package(sendDic_);
}

// ---- tiers ----

void ChoosePackageVC::navTabStrip_itemDidSelectWithIndex(NavTabStrip & /*strip*/, int index) {
  // Ignores an index outside the tiers from the last reply.
  if (index < 0 || index >= costsData_.size()) return;
  lowCost_ = costsData_.at(index);
  // Both choices are cleared because the new tier's reply replaces the lists they came from; that
  // reply's refresh then preselects any single entry.
  packTypeName_ = QString();
  timeStyle_ = QString();
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Built fresh and not stored in sendDic_. Unlike the first request, it sends missing attributes
  // as invalid QVariants rather than JSON null.
  service.package(QVariantMap{{QStringLiteral("skuId"), attributes_.value(QStringLiteral("skuId"))},
                              {QStringLiteral("productId"), attributes_.value(QStringLiteral("productId"))},
                              {QStringLiteral("moduleId"), attributes_.value(QStringLiteral("moduleId"))},
                              {QStringLiteral("lowCost"), lowCost_},
                              {QStringLiteral("pkgId"), QStringLiteral("")}});
}

// ---- pickers ----

void ChoosePackageVC::choosePackage() {
  // Nothing offered: no sheet to choose from.
  if (packStyleData_.isEmpty()) return;
  // The row stays disabled while its sheet is up, so a second tap cannot open another sheet; both
  // sheet callbacks enable it again.
  packageRow_->setEnabled(false);
  // The callbacks hold a QPointer, so they do nothing once this screen has been destroyed.
  QPointer<ChoosePackageVC> self(this);
  // The sheet lists packStyleData_, which is filled alongside dataSources_, so row n stands for
  // dataSources_[n].
  sheet_ = new QVRCommonPickerView(
      QStringLiteral("选择套餐"), false, DataDictionary_back_cart_item::rowsNumbered(packStyleData_), -1,
      QString(),
      [self] {
        if (self) self->packageRow_->setEnabled(true);
      },
      [self](qint64 row) {
        if (self) self->packageConfirmed(row);
      });
  sheet_->show();
}

void ChoosePackageVC::packageConfirmed(qint64 row) {
  packageRow_->setEnabled(true);
  // A tier reply may have changed the lists while the sheet was up.
  if (row < 0 || row >= dataSources_.size()) return;
  // The cast follows the bounds check, so row fits in an int.
  const int i = static_cast<int>(row);
  packId_ = packIdData_.value(i);
  packTypeName_ = packStyleData_.value(i);
  choosePackageShowValue(packageValue_, packTypeName_, kChoosePackageBlue);
  // The voice row's title depends on the chosen package's name.
  voiceTitle_->setText(packTypeName_ == QStringLiteral("C套餐") ? QStringLiteral("    本地语音")
                                                                : QStringLiteral("    国内语音"));
  const QVariantMap &package = dataSources_.at(i);
  // The picked package's modes replace those set from the first reply.
  PackManager::shareInstance().setPackageModes(package.value(QStringLiteral("packageModes")).toList());
  voice_->setText(choosePackageText(package, "packageInlandVoice"));
  flow_->setText(choosePackageText(package, "packageInlandFlow"));
  message_->setText(choosePackageText(package, "packageInlandMediaMessage"));
  beyondFee_->setText(choosePackageText(package, "beyondFee"));
}

void ChoosePackageVC::chooseTimeStyle() {
  // There is nothing to pick when the reply had no periods.
  if (periodData_.isEmpty()) return;
  periodRow_->setEnabled(false);
  QPointer<ChoosePackageVC> self(this);
  sheet_ = new QVRCommonPickerView(
      QStringLiteral("选择期限"), false, DataDictionary_back_cart_item::rowsNumbered(periodData_), -1,
      QString(),
      [self] {
        if (!self) return;
        // Cancelling the period sheet runs refresh, which shows the first period's prices again.
        self->refresh();
        self->periodRow_->setEnabled(true);
      },
      [self](qint64 row) {
        if (self) self->periodConfirmed(row);
      });
  sheet_->show();
}

void ChoosePackageVC::periodConfirmed(qint64 row) {
  periodRow_->setEnabled(true);
  // The bounds come from pMonthData_; periodData_ is filled alongside it, one entry per period.
  if (row < 0 || row >= pMonthData_.size()) return;
  const int i = static_cast<int>(row);
  timeStyle_ = periodData_.value(i);
  // A period with an empty name shows placeholder text and leaves timeStyle_ empty, so saveClicked
  // still asks for a period.
  if (timeStyle_.isEmpty()) {
    choosePackageShowValue(periodValue_, QStringLiteral("请选择合约期限"), kChoosePackageGrey);
  } else {
    choosePackageShowValue(periodValue_, timeStyle_, kChoosePackageBlue);
  }
  const QVariantMap &period = pMonthData_.at(i);
  totalPrice_ = choosePackageText(period, "rangePrice");
  totalPriceValue_->setText(totalPrice_);
  monthly_->setText(choosePackageText(period, "thawmon"));
  firstMonth_->setText(choosePackageText(period, "innetrtnfee"));
}

// ---- save ----

QVariantMap ChoosePackageVC::resultDictionary() const {
  // The order matters because the loop stops at the first null value. With lowCost_ null (no
  // tiers), the result is empty; with only totalPrice_ null, it holds the other four.
  const std::pair<const char *, QString> values[] = {{"_lowCost", lowCost_},
                                                     {"period", timeStyle_},
                                                     {"packTypeName", packTypeName_},
                                                     {"pkgId", packId_},
                                                     {"totalPrice", totalPrice_}};
  QVariantMap result;
  for (const auto &[key, value] : values) {
    if (value.isNull()) break;
    result.insert(QLatin1String(key), value);
  }
  return result;
}

void ChoosePackageVC::saveClicked() {
  // An empty string counts as not chosen, just as a null one does.
  const bool packageChosen = !packTypeName_.isEmpty();
  const bool periodChosen = !timeStyle_.isEmpty();
  if (!packageChosen) {
    ShowProgressHUDwithMessage(periodChosen ? QStringLiteral("请选择套餐！")
                                            : QStringLiteral("请选择套餐期限！"));
    return;
  }
  if (!periodChosen) {
    ShowProgressHUDwithMessage(QStringLiteral("请选择期限！"));
    return;
  }
  // The text is shown on the key window, so it stays visible after the screen is popped.
  ShowProgressHUDwithMessage(QStringLiteral("保存成功"));
  // The values stay with the detail page, never in the log.
  Log::info(QStringLiteral("contract package chosen"));
  // The result and the block are copied into locals before backAction, so the call after it reads
  // no member of this screen.
  const QVariantMap result = resultDictionary();
  const std::function<void(const QVariantMap &)> block = block_;
  backAction();
  if (block) block(result);
}

// Every message here shows over the key window for 1000 ms.
void ChoosePackageVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kChoosePackageHudMs);
}
