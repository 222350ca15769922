/*
 * Sends one order search for the terms set before the screen loads and shows the matching orders
 * as collapsible sections. viewDidLoad builds the table, fills sendDic_ with the terms and fixed
 * paging, and sends it through the shared bussineDataService. A successful reply refills
 * orderCodesList_ and detailsList_ side by side and resets the headings; a failed one offers a
 * retry that resends the same sendDic_. Sections are orders, rows are an open order's detail
 * pairs, and a link row opens its web address.
 */
#include "orders/SearchOrderVC.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/SearchOrderMessage.h"
#include "shell/ShowWebVC.h"
#include "tools/CellStyle.h"
#include "tools/TitleBar.h"

using ReplyValues::textOf;

namespace {
const QString kSearchOrderCellId = QStringLiteral("CellStyle");
}  // namespace

SearchOrderVC::SearchOrderVC(QObject *parent) : PushedScreen(parent) {}

SearchOrderVC::~SearchOrderVC() = default;

void SearchOrderVC::loadView() { setView(newScreenRoot()); }

void SearchOrderVC::viewDidLoad() {
  View *root = view();
  titleBar_ = addTitleBar(root, this, QStringLiteral("订单详情"), true, false, 1);

  mytable_ = new TableView(QRectF(0, kTitleBarBottom, root->width(), root->height() - 60), TableViewStyle::Plain);
  mytable_->setBackgroundColor(Qt::white);
  mytable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  mytable_->setShowsHorizontalScrollIndicator(false);
  mytable_->setDataSource(this);
  mytable_->setDelegate(this);
  root->addSubview(mytable_);

  // A term never set goes as the empty text.
  const auto term = [](const QString &text) { return text.isNull() ? QString("") : text; };
  // The paging and status values are fixed, and a retry resends this same map unchanged.
  sendDic_ = {{QStringLiteral("orderCode"), term(orderCode_)},
              {QStringLiteral("receiverPhoneNum"), term(receiverPhoneNum_)},
              {QStringLiteral("certNum"), term(certNum_)},
              {QStringLiteral("orderStatus"), QString("")},
              {QStringLiteral("pageIndex"), QStringLiteral("1")},
              {QStringLiteral("pageCount"), QStringLiteral("20")}};
  sendSearch();
}

void SearchOrderVC::sendSearch() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.order(sendDic_);
}

// ---- replies ----

void SearchOrderVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  // Replies to other requests of the shared service are ignored, as are error codes other than
  // 0000; either way the HUD is hidden first.
  if (result.value(QStringLiteral("bussineCode")).toString() != SearchOrderMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) return;

  // Both lists are rebuilt together so that index i in each belongs to the same order, which the
  // sections rely on.
  orderCodesList_.clear();
  detailsList_.clear();
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  for (const QVariantMap &order : ReplyValues::mapsIn(body.toMap().value(QStringLiteral("orderDetail")))) {
    orderCodesList_.append(textOf(order.value(QStringLiteral("orderCode"))));
    detailsList_.append(ReplyValues::mapEntriesIn(order.value(QStringLiteral("details"))));
  }
  // An empty result shows a notice and returns before the headings are reset.
  if (orderCodesList_.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有搜索到订单"));
    return;
  }
  // The headings start afresh, all closed.
  for (const QPointer<MyHeader> &header : std::as_const(sectionDict_)) {
    // deleteLater rather than delete, since the table may still hold these views until reloadData
    // replaces them.
    if (header) header->deleteLater();
  }
  sectionDict_.clear();
  mytable_->reloadData();
}

void SearchOrderVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != SearchOrderMessage::getBizCode()) return;
  // A MSG that ReplyValues::isNothing rejects falls back to the generic failure text.
  const QVariant message = result.value(QStringLiteral("MSG"));
  auto *alert = new AlertView(QStringLiteral("提示"),
                              ReplyValues::isNothing(message) ? QStringLiteral("搜索失败！") : message.toString(),
                              this, QStringLiteral("取消"), {QStringLiteral("重试")});
  // The tag lets alertView_clickedButtonAtIndex tell this alert apart from any other alert that
  // uses this screen as its delegate.
  alert->setTag(kRetryAlertTag);
  alert->show();
}

void SearchOrderVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // The button is matched by its title, so 取消 or any other button does nothing.
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试")) return;
  sendSearch();
}

void SearchOrderVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kNoticeMs);
}

// ---- the table ----

int SearchOrderVC::numberOfSectionsInTableView(TableView & /*tableView*/) {
  return static_cast<int>(orderCodesList_.size());
}

int SearchOrderVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  // A section with no heading built yet, or with a closed heading, shows no rows; value() gives a
  // null pointer for an absent section.
  const MyHeader *header = sectionDict_.value(section).data();
  if (header == nullptr || !header->isOpen()) return 0;
  return static_cast<int>(detailsList_.value(section).size());
}

double SearchOrderVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/, const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double SearchOrderVC::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  return MyHeader::kHeight;
}

double SearchOrderVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) { return 0; }

View *SearchOrderVC::tableView_viewForHeaderInSection(TableView & /*tableView*/, int section) {
  // The heading comes through HeaderAccordion with sectionDict_, so the row count above sees the
  // same heading objects.
  return HeaderAccordion::headerFor(sectionDict_, section, this, orderCodesList_.value(section));
}

void SearchOrderVC::myHeaderDidSelectedHeader(MyHeader &header) {
  // A toggle reloads only that section with a fade, and mytable_ is checked because the callback
  // may run after the table is gone.
  HeaderAccordion::toggle(header, sectionDict_, [this](int section) {
    if (mytable_) mytable_->reloadSections_withRowAnimation({section}, TableViewRowAnimation::Fade);
  });
}

QVariantMap SearchOrderVC::detailAt(const IndexPath &indexPath) const {
  // An out-of-range section or row gives an empty map through value(), so a stale index yields an
  // empty row.
  return detailsList_.value(indexPath.section()).value(indexPath.row()).toMap();
}

TableViewCell *SearchOrderVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  auto *cell = qobject_cast<CellStyle *>(tableView.dequeueReusableCellWithIdentifier(kSearchOrderCellId));
  if (cell == nullptr) cell = new CellStyle(TableViewCellStyle::Default, kSearchOrderCellId);
  const QVariantMap detail = detailAt(indexPath);
  const QString name = textOf(detail.value(QStringLiteral("name")));
  const QString value = textOf(detail.value(QStringLiteral("value")));
  // A link row shows linkText() in place of its raw value.
  cell->setLabel1Text_label2Text(name, CellStyle::isLinkCaption(name) ? linkText() : value);
  return cell;
}

void SearchOrderVC::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  const QVariantMap detail = detailAt(indexPath);
  if (!CellStyle::isLinkCaption(textOf(detail.value(QStringLiteral("name"))))) return;
  // Only a web address is opened: the value comes from the network.
  const QString address = ReplyValues::webAddressOf(detail.value(QStringLiteral("value")));
  // A value that is not a web address comes back empty, and the tap then does nothing.
  if (address.isEmpty()) return;
  auto *page = new ShowWebVC();
  page->setUrlStr(address);
  pushScreen(*this, page);
}
