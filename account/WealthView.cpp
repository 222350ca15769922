/*
 * Builds the earnings page. A white upper block holds the withdrawable amount and the withdraw
 * button. A grey lower block holds the accumulated earnings and the share surpassed. A table of
 * four fixed rows starts below them. buildViews sends the earnings request before any label
 * exists, and requestDidFinished later fills the three labels from the reply's "brokerageInfo".
 * The withdraw button and every table row only show "敬请期待".
 */
#include "account/WealthView.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/WealthMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIImage+MQT.h"

namespace {

const QString kWealthCellId = QStringLiteral("Cell");
const QString kWealthNotYet = QStringLiteral("敬请期待");

// Turns a hex colour string into a QColor through ComponentsFactory.
QColor wealthColor(const char *text) { return ComponentsFactory::createColorByHex(QLatin1String(text)); }

// The caller takes the returned label and adds it as a subview.
Label *wealthLabel(const QRectF &frame, const QString &text, double fontSize, const QColor &color) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(fontSize));
  label->setTextColor(color);
  return label;
}

}  // namespace

WealthView::WealthView(const QRectF &frame, QWidget *parent) : MineTabPage(frame, parent) {
  buildViews();
  setContentSize(QSizeF(AppDelegate::sharePhoneWidth(), kContentHeight));
}

WealthView::~WealthView() = default;

void WealthView::buildViews() {
  // The request goes out before the labels are made, which is why fill in requestDidFinished skips
  // any label that is still null.
  loadWealthInfo();
  const double width = frame().width();
  buildUpperBlock(width);
  buildLowerBlock(width);

  // The table starts at kTableTop = 200, which is the 120-point upper block plus the 80-point
  // lower block. It fills the rest of the content, 600 − 200 = 400 points.
  table_ = new TableView(QRectF(0, kTableTop, width, kContentHeight - kTableTop), TableViewStyle::Plain);
  table_->setTableFooterView(new View());
  table_->setDataSource(this);
  table_->setDelegate(this);
  addSubview(table_);
}

void WealthView::buildUpperBlock(double width) {
  auto *upper = new View(QRectF(0, 0, width, 120));
  upper->setBackgroundColor(Qt::white);
  addSubview(upper);
  const QColor orange = wealthColor("#f96c00");
  upper->addSubview(wealthLabel(QRectF(20, 20, 100, 20), QStringLiteral("可提取金额(元)"), 14, orange));
  // The amount label stays empty until a successful reply fills it.
  availableMoney_ = wealthLabel(QRectF(20, 50, width - 40, 40), QString(), 40, orange);
  upper->addSubview(availableMoney_);

  // The button sits 20 points from the right edge. For example, a width of 375 places it from x
  // 275 to 355.
  getMoneyButton_ = new Button(QRectF(width - 100, 10, 80, 30));
  getMoneyButton_->setBackgroundColor(Qt::white);
  getMoneyButton_->setImage(MQT::resizedImage(QStringLiteral("icon_money")));
  getMoneyButton_->setTitle(QStringLiteral("我要提现"));
  getMoneyButton_->setTitleColor(orange);
  getMoneyButton_->setTitleFont(Font::systemFont(14));
  // The lambda runs only while this view exists, because this is given as the connection's
  // context.
  connect(getMoneyButton_, &Button::touchUpInside, this, [this] { getMoney(getMoneyButton_); });
  upper->addSubview(getMoneyButton_);
}

void WealthView::buildLowerBlock(double width) {
  auto *lower = new View(QRectF(0, 120, width, 80));
  lower->setBackgroundColor(wealthColor("#efeff4"));
  addSubview(lower);
  const QColor caption = wealthColor("#acacac");
  const QColor figure = wealthColor("#494846");
  lower->addSubview(wealthLabel(QRectF(20, 15, 100, 20), QStringLiteral("已累计财富(元)"), 14, caption));
  WealthMoney_ = wealthLabel(QRectF(20, 45, width - 40, 30), QString(), 30, figure);
  lower->addSubview(WealthMoney_);
  // The second column starts at a fixed x of 200 whatever the page width is.
  lower->addSubview(wealthLabel(QRectF(200, 15, 100, 20), QStringLiteral("超过Dornvel者"), 14, caption));
  overNum_ = wealthLabel(QRectF(200, 45, width - 40, 30), QString(), 30, figure);
  lower->addSubview(overNum_);
}

QVariantList WealthView::dataSources() {
  // The rows are built on the first call only, and every later call returns the cached list.
  if (dataSources_.isEmpty()) {
    const auto row = [](const char *detail, const char *text) {
      // Each row is a map with one entry: the key is the detail and the value is the text. For
      // example, {"未设置": "财富余额提醒"} shows "财富余额提醒" with the detail "未设置".
      return QVariantMap{{QString::fromUtf8(detail), QString::fromUtf8(text)}};
    };
    dataSources_ = {
        QVariantList{row("查看清单", "Quelmara发展Dornvel"), row("未设置", "财富余额提醒")},
        QVariantList{row("未绑定", "绑定支付宝"), row("财富转至银行卡，需登录全民付", "全民付")},
    };
  }
  return dataSources_;
}

void WealthView::loadWealthInfo() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The view becomes the service's target even when no request follows.
  service.setTarget(this);
  const QString userId = UserDefaults::standard().stringForKey(QStringLiteral("userId"));
  // Without a stored "userId", no request is sent and the labels stay empty.
  if (userId.isEmpty()) return;
  const QVariantMap params{{QStringLiteral("userId"), userId}};
  setRequestDict(params);
  service.getWealth(params);
}

void WealthView::getMoney(Button * /*sender*/) { ShowProgressHUDwithMessage(kWealthNotYet); }

void WealthView::requestDidFinished(const QVariantMap &result) {
  // The overlay is hidden before the business code is checked, so any reply clears it.
  hideWindowOverlay();
  if (!isSuccessOf(result, WealthMessage::getBizCode())) return;
  const QVariant info = bussineDataService::sharedDataService().rspInfo().toMap().value(
      QStringLiteral("brokerageInfo"));
  // A "brokerageInfo" that is not a map counts as none.
  const QVariantMap brokerage = ReplyValues::isMap(info) ? info.toMap() : QVariantMap();
  // A value that is null or missing leaves its label as it was.
  const auto fill = [&brokerage](Label *label, const char *key, const QString &format) {
    const QVariant value = brokerage.value(QLatin1String(key));
    // A QPointer label reads as null once it has been destroyed, and it is then skipped together
    // with values that are missing or null.
    if (label == nullptr || ReplyValues::isNothing(value)) return;
    label->setText(format.arg(ReplyValues::textOf(value)));
  };
  fill(availableMoney_, "abledwithdrawcash", QStringLiteral("%1"));
  fill(WealthMoney_, "sumBrokerage", QStringLiteral("%1"));
  // "%1%" adds a percent sign. For example, an "exceptBrokerage" of 85 shows "85%".
  fill(overNum_, "exceptBrokerage", QStringLiteral("%1%"));
}

void WealthView::requestFailed(const QVariantMap &result) {
  hideWindowOverlay();
  // Only failures of this request show a message.
  if (result.value(QStringLiteral("bussineCode")).toString() != WealthMessage::getBizCode()) return;
  ShowProgressHUDwithMessage(failureText(result, QStringLiteral("获取财富信息失败！")));
}

int WealthView::numberOfSectionsInTableView(TableView & /*tableView*/) {
  // This is always 2, the number of fixed sections.
  return static_cast<int>(dataSources().size());
}

int WealthView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  // A section past the end reads as an empty list and has 0 rows.
  return static_cast<int>(dataSources().value(section).toList().size());
}

TableViewCell *WealthView::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Colours, fonts and the disclosure indicator are the same for every row, so they are set only
  // when a cell is first made.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kWealthCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Value1, kWealthCellId);
    cell->textLabel()->setTextColor(wealthColor("#4a4a4a"));
    cell->textLabel()->setFont(Font::systemFont(15));
    cell->detailTextLabel()->setTextColor(wealthColor("#999999"));
    cell->detailTextLabel()->setFont(Font::systemFont(13));
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
  }
  const QVariantMap row = dataSources().value(indexPath.section()).toList().value(indexPath.row()).toMap();
  // The map's single value is the main text and its key is the detail. An empty map leaves both
  // blank.
  cell->textLabel()->setText(row.isEmpty() ? QString() : row.first().toString());
  cell->detailTextLabel()->setText(row.isEmpty() ? QString() : row.firstKey());
  return cell;
}

double WealthView::tableView_heightForHeaderInSection(TableView & /*tableView*/, int section) {
  // Only the second section gets a 10-point gap above it; the first has none.
  return section == 1 ? 10 : 0;
}

void WealthView::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Every row, after it is deselected, shows the same message as the withdraw button.
  ShowProgressHUDwithMessage(kWealthNotYet);
}
