/*
 * Shows the on-site orders found by the search form, which sits as the header of a paging
 * RefreshSingleView table. A search resets paging and sends the form's conditions through the
 * shared bussineDataService. A later page adds a "start" offset, and each successful reply hands
 * the table a page with already-shown order codes removed. Each order is a section under a
 * SectionClickView whose tag is kSectionTagBase plus the section. A header tap sets showItems_ for
 * that section and reloads it to show or hide its detail rows, and the header's buttons reach the
 * delegate with the order's record.
 */
#include "orders/SendOrderView.h"

#include <QSet>

#include "orders/OrderSearchConditionView.h"
#include "orders/SectionClickView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/SearchOpenAccountOrderMessage.h"
#include "tools/ComponentsFactory.h"
#include "tools/RefreshSingleView.h"

namespace {

// Cells are reused under this identifier, so a reused cell still has the key and value labels that
// are found by tag.
const QString kSendOrderCellId = QStringLiteral("SendOrderDetailCell");

// A detail value the list shows: present, not JSON null, not empty.
bool sendOrderHasValue(const QVariant &value) { return !ReplyValues::textOf(value).isEmpty(); }

TableViewCell *sendOrderNewCell(double width) {
  auto *cell = new TableViewCell(TableViewCellStyle::Default, kSendOrderCellId);
  cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(Qt::white);
  View *content = cell->contentView();
  content->setBackgroundColor(Qt::white);

  // The key is right-aligned and ends at x 143.5. The value starts 5 points later at 148.5 and
  // runs to the right edge of the table as it was when the cell was made.
  auto *key = new Label(QRectF(43.5, 0, 100, SendOrderView::kRowHeight));
  key->setTag(SendOrderView::kRowKeyTag);
  key->setFont(Font::systemFont(13));
  key->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#333333")));
  key->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  content->addSubview(key);

  auto *value = new Label(QRectF(148.5, 0, width - 148.5, SendOrderView::kRowHeight));
  value->setTag(SendOrderView::kRowValueTag);
  value->setFont(Font::systemFont(13));
  value->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#F96C00")));
  value->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  content->addSubview(value);
  return cell;
}

}  // namespace

SendOrderView::SendOrderView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  layoutContentView();
}

SendOrderView::~SendOrderView() = default;

void SendOrderView::layoutContentView() {
  // The table fills the whole view and asks for pages of kLoadIndex orders, starting from
  // pageLoadNum_.
  contentTable_ = new RefreshSingleView(QRectF(0, 0, width(), height()));
  contentTable_->setBackgroundColor(Qt::transparent);
  contentTable_->contentTable()->setBackgroundColor(Qt::transparent);
  contentTable_->setLoadIndex(kLoadIndex);
  contentTable_->setPageNumLoad(pageLoadNum_);
  contentTable_->setDataSource(this);
  contentTable_->setDelegate(this);
  addSubview(contentTable_);
  layoutTableHeaderView();
}

void SendOrderView::layoutTableHeaderView() {
  const double screenHeight = ApplicationWindow::screenSize().height();
  // The form is the screen height less 300 points, or less 200 on a screen under 500 high: 667
  // gives 367, and 480 gives 280.
  const double formHeight = screenHeight < 500 ? screenHeight - 200 : screenHeight - 300;
  conditionView_ = new OrderSearchConditionView(QRectF(0, 0, width(), formHeight));
  conditionView_->setBackgroundColor(Qt::white);
  conditionView_->setDelegate(this);
  contentTable_->contentTable()->setTableHeaderView(conditionView_);
}

// Rows come in this fixed order, and a field that is missing, null or empty gets no row, so row
// counts differ per order. For example, an order without payType and receiveTel has 7 rows. Row
// counting and cell filling both rebuild this list from the same record, so the two agree.
QVariantList SendOrderView::rowsForOrder(const QVariantMap &order) {
  static const std::pair<const char *, const char *> kRows[] = {
      {"客户信息:", "custName"}, {"订购号码:", "mainNumber"},       {"订购金额:", "orderAmount"},
      {"支付方式:", "payType"},  {"订单状态:", "orderStatuName"},   {"下单时间:", "createTime"},
      {"ridu单号:", "orderId"},  {"收件人联系电话:", "receiveTel"}, {"白卡类型:", "developAgent"},
  };
  QVariantList rows;
  for (const auto &[label, key] : kRows) {
    const QVariant value = order.value(QString::fromLatin1(key));
    if (!sendOrderHasValue(value)) continue;
    QString text = value.toString();
    // The amount comes in thousandths, at times with a fraction ("1500.5");
    // its whole part goes into the quotient, which is cut toward zero.
    if (qstrcmp(key, "orderAmount") == 0) text = QString::number(ReplyValues::integerValueOf(value) / 1000);
    rows.append(
        QVariantMap{{QStringLiteral("key"), QString::fromUtf8(label)}, {QStringLiteral("value"), text}});
  }
  return rows;
}

// ---- searching and paging ----

void SendOrderView::didOrderConditionSearch(const QVariantMap &conditions) {
  // A new search starts at page 0, empties the rows already shown and replaces the conditions.
  // This drops any "start" left by paging, so the first page carries none unless the conditions
  // do.
  pageLoadNum_ = 0;
  contentTable_->resetViewDataStream();
  paramterDic_ = conditions;
  sendSearch();
}

void SendOrderView::refreshLoadData(qint64 page) {
  pageLoadNum_ = page;
  // The offset counts orders, not pages: page 2 asks for orders from 2×kLoadIndex.
  paramterDic_.insert(QStringLiteral("start"), QString::number(page * kLoadIndex));
  sendSearch();
}

void SendOrderView::sendSearch() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The service is pointed at this view before each request. Replies are still checked by business
  // code before use.
  service.setTarget(this);
  service.searchAccountOrder(paramterDic_);
}

void SendOrderView::DataChange(const QVariantList &rows) {
  // A new list closes every section: showItems_ gets one false per order, so it stays as long as
  // itemList_.
  itemList_ = rows;
  showItems_ = QList<bool>(itemList_.size(), false);
}

QVariantList SendOrderView::withoutRepeats(const QVariantList &page) const {
  // Orders without a code cannot be told apart: they all stay.
  const auto codeOf = [](const QVariant &order) {
    return ReplyValues::textOf(order.toMap().value(QStringLiteral("orderCode")));
  };
  QSet<QString> seen;
  // The table's own rows: a new search has emptied them already.
  for (const QVariant &order : contentTable_->dataArray()) {
    const QString code = codeOf(order);
    if (!code.isEmpty()) seen.insert(code);
  }
  QVariantList kept;
  for (const QVariant &order : page) {
    const QString code = codeOf(order);
    if (!code.isEmpty()) {
      if (seen.contains(code)) continue;
      seen.insert(code);
    }
    kept.append(order);
  }
  return kept;
}

// ---- replies ----

void SendOrderView::requestDidFinished(const QVariantMap &result) {
  // Only replies to the order search count here; one whose errorCode is not "0000" is ignored with
  // no alert.
  if (result.value(QStringLiteral("bussineCode")).toString() != SearchOpenAccountOrderMessage::getBizCode())
    return;
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) return;
  const QVariantMap info = bussineDataService::sharedDataService().rspInfo().toMap();
  // respCode "1" means success. A page that is not a list goes to the table as it came.
  if (info.value(QStringLiteral("respCode")).toString() == QStringLiteral("1")) {
    // A later page starts inside the former one: what is already shown goes.
    const QVariant page = info.value(QStringLiteral("orderData"));
    contentTable_->reloadViewData(ReplyValues::isList(page) ? withoutRepeats(page.toList()) : page);
    return;
  }
  // Any other respCode shows its respDesc. On the first page the list is then emptied, while a
  // failed later page leaves the orders already shown.
  showAlert(info.value(QStringLiteral("respDesc")));
  if (pageLoadNum_ == 0) contentTable_->reloadViewData(QVariantList());
}

void SendOrderView::requestFailed(const QVariantMap &result) {
  if (result.value(QStringLiteral("bussineCode")).toString() != SearchOpenAccountOrderMessage::getBizCode())
    return;
  // A failed request shows its "MSG" and, on the first page, empties the list in the same way.
  showAlert(result.value(QStringLiteral("MSG")));
  if (pageLoadNum_ == 0) contentTable_->reloadViewData(QVariantList());
}

void SendOrderView::showAlert(const QVariant &message) {
  // A missing or null message falls back to "获取数据失败!".
  const QString text =
      ReplyValues::isNothing(message) ? QStringLiteral("获取数据失败!") : ReplyValues::textOf(message);
  auto *alert = new AlertView(QStringLiteral("提示"), text, nullptr, QStringLiteral("确定"));
  alert->show();
}

// ---- the table ----

qint64 SendOrderView::numberOfSectionsInRefreshSingleView(RefreshSingleView & /*view*/) {
  return itemList_.size();
}

qint64 SendOrderView::refreshSingleView_numberOfRowsInSection(RefreshSingleView & /*view*/, qint64 section) {
  // Closed sections have no rows. value() gives false for a section outside showItems_, so a
  // mismatch shows no rows.
  if (!showItems_.value(section, false)) return 0;
  return rowsForOrder(itemList_.value(section).toMap()).size();
}

double SendOrderView::refreshSingleView_heightForHeaderInSection(RefreshSingleView & /*view*/,
                                                                 qint64 /*section*/) {
  return kHeaderHeight;
}

double SendOrderView::refreshSingleView_heightForFooterInSection(RefreshSingleView & /*view*/,
                                                                 qint64 /*section*/) {
  return 0;
}

double SendOrderView::refreshSingleView_heightForRowAtIndexPath(RefreshSingleView & /*view*/,
                                                                const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

TableViewCell *SendOrderView::refreshSingleView_cellForRowAtIndexPath(TableView &table,
                                                                      const IndexPath &indexPath) {
  TableViewCell *cell = table.dequeueReusableCellWithIdentifier(kSendOrderCellId);
  // A new cell is made only when none can be reused, and it is sized to the table's current width.
  if (cell == nullptr) cell = sendOrderNewCell(table.width());
  // The row index maps into the same filtered list that counted the rows.
  const QVariantList rowShowList = rowsForOrder(itemList_.value(indexPath.section()).toMap());
  const QVariantMap row = rowShowList.value(indexPath.row()).toMap();
  View *content = cell->contentView();
  qobject_cast<Label *>(content->viewWithTag(kRowKeyTag))
      ->setText(row.value(QStringLiteral("key")).toString());
  qobject_cast<Label *>(content->viewWithTag(kRowValueTag))
      ->setText(row.value(QStringLiteral("value")).toString());
  return cell;
}

View *SendOrderView::refreshSingleView_viewForHeaderInSection(TableView &table, qint64 section) {
  // A fresh header is built on every call and starts open or closed as showItems_ says, so after a
  // reload its arrow matches the flag.
  auto *header =
      new SectionClickView(QRectF(0, 0, table.width(), kHeaderHeight), showItems_.value(section, false));
  header->setDelegate(this);
  header->setTag(kSectionTagBase + static_cast<int>(section));
  const QVariantMap order = itemList_.value(section).toMap();
  // orderResult "0" reads as "已开户", which hides "开卡". Any other value, or none, reads as "未开户".
  const bool opened = order.value(QStringLiteral("orderResult")).toString() == QStringLiteral("0");
  header->reloadSectionViewWithOrderID_orderType_arrowStatus_orderStat(
      order.value(QStringLiteral("orderCode")).toString(),
      opened ? QStringLiteral("已开户") : QStringLiteral("未开户"), true,
      order.value(QStringLiteral("orderStatuName")).toString());
  return header;
}

// ---- the headers ----

QVariantMap SendOrderView::orderOfHeader(const SectionClickView &view) const {
  // The tag gives back the section; a tag outside itemList_ yields an empty record.
  return itemList_.value(view.tag() - kSectionTagBase).toMap();
}

void SendOrderView::didSelectView_isShow(SectionClickView &view, bool isShow) {
  const int section = view.tag() - kSectionTagBase;
  // A header whose tag no longer matches a section, such as after the list shrank, is ignored.
  if (section < 0 || section >= showItems_.size()) return;
  showItems_[section] = isShow;
  // Only this section reloads: its header is rebuilt with the new flag, and its rows appear or
  // vanish. Other open sections stay open.
  contentTable_->contentTable()->reloadSections_withRowAnimation({section}, TableViewRowAnimation::None);
}

void SendOrderView::didClickedPhoto(SectionClickView &view) {
  // The delegate is held weakly; once it is gone, the button does nothing.
  if (SendOrderViewDelegate *owner = delegate_.get()) owner->didGoToPhotoView(orderOfHeader(view));
}

void SendOrderView::didShowCheckFlow(SectionClickView &view) {
  if (SendOrderViewDelegate *owner = delegate_.get()) owner->didGoToFlowVC(orderOfHeader(view));
}

void SendOrderView::didClickedCloseOrder(SectionClickView &view) {
  if (SendOrderViewDelegate *owner = delegate_.get()) owner->didGoToCloseOrder(orderOfHeader(view));
}

void SendOrderView::didShowRemarks(SectionClickView &view) {
  if (SendOrderViewDelegate *owner = delegate_.get()) owner->didGoToRemarks(orderOfHeader(view));
}
