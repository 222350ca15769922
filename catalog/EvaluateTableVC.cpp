/*
 * Shows one category of a product's evaluations, fetched page by page through the shared business
 * data service. viewDidLoad builds the request map and asks for page 1; the refresh footer asks
 * again with the same map, whose page number moves on only after a page that brought records.
 * Replies arrive at requestDidFinished or requestFailed, which turn records into laid-out row
 * frames, report problems in a short message and always end the footer's refresh. The table reads
 * its rows and heights from the frame list.
 */
#include "catalog/EvaluateTableVC.h"

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetEvaluateMessage.h"

namespace {

// The time passed to ProgressHUD::showText with every message of this list.
constexpr int kEvaluationListHudMs = 1000;

}  // namespace

EvaluateTableVC::EvaluateTableVC(QObject *parent) : ViewController(parent) {}

void EvaluateTableVC::loadView() {
  // The table is the controller's whole view, and the controller answers the table's data and
  // delegate calls itself.
  tableView_ = new TableView(QRectF(0, 0, ApplicationWindow::screenSize().width(), 0), TableViewStyle::Plain);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

void EvaluateTableVC::viewDidLoad() {
  // Reset, so a loaded view starts over at page 1 with no rows.
  pageIndex_ = 1;
  evaluatesList_.clear();
  // Pulling up past the end calls footerRereshing, which resends the current request map.
  footer_ = RefreshFooter::attach(tableView_, this, [this] { footerRereshing(); });
  tableView_->setSeparatorStyle(TableViewSeparatorStyle::None);
  tableView_->setBackgroundColor(Qt::transparent);
  // evaluateId_ goes out as productType and productId_ as it stood before the view loaded. Pages
  // hold 20 records.
  requestDict_ = QVariantMap{{QStringLiteral("productId"), productId_},
                             {QStringLiteral("productType"), QString::number(evaluateId_)},
                             {QStringLiteral("pageIndex"), QStringLiteral("1")},
                             {QStringLiteral("pageCount"), QStringLiteral("20")}};
  sendRequest();
}

void EvaluateTableVC::footerRereshing() { sendRequest(); }

void EvaluateTableVC::sendRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The service is shared, and setting the target before each request sends its replies here. That
  // is why replies are filtered by business code.
  service.setTarget(this);
  service.getEvaluate(requestDict_);
}

void EvaluateTableVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  // Replies to other requests only end the footer's refresh.
  if (result.value(QStringLiteral("bussineCode")).toString() == GetEvaluateMessage::getBizCode()) {
    // Only "0000" counts as success. Any other code shows the reply's MSG, or a fixed text when
    // MSG is missing.
    if (result.value(QStringLiteral("errorCode")).toString() == QStringLiteral("0000")) {
      // Records are read from the service's rspInfo, not from `result`.
      const QVariant evaluates =
          bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("evaluates"));
      // A missing value, or one that is not a list, is handled as an empty page.
      const QVariantList records = ReplyValues::isList(evaluates) ? evaluates.toList() : QVariantList();
      if (records.isEmpty()) {
        // An empty page leaves pageIndex_ as it is, so the next pull asks for the same page again.
        ShowProgressHUDwithMessage(QStringLiteral("没有更多评论了！"));
      } else {
        for (const QVariant &record : records) {
          // Each frame is laid out once, here, for the main screen's width.
          evaluatesList_.append(
              std::make_shared<EvaluateCellFrame>(EvaluateModel::initWithDict(record.toMap())));
        }
        tableView_->reloadData();
        // Page numbers move on only here. After page 1 brings records, pageIndex_ becomes 2 and
        // the map's pageIndex becomes "2".
        ++pageIndex_;
        requestDict_.insert(QStringLiteral("pageIndex"), QString::number(pageIndex_));
      }
    } else {
      const QVariant message = result.value(QStringLiteral("MSG"));
      ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("刷新异常！")
                                                                 : message.toString());
    }
  }
  // Reached on every reply, matching or not, so the footer never stays spinning.
  endFooterRefreshing();
}

void EvaluateTableVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::shared(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() == GetEvaluateMessage::getBizCode()) {
    const QVariant message = result.value(QStringLiteral("MSG"));
    ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("刷新失败！")
                                                               : message.toString());
  }
  endFooterRefreshing();
}

// Timeouts and link errors end the refresh without a message.
void EvaluateTableVC::cancelTimeOutAndLinkError() { endFooterRefreshing(); }

void EvaluateTableVC::endFooterRefreshing() {
  // footer_ is a QPointer, so a destroyed footer reads as null and is skipped.
  if (footer_ && footer_->isRefreshing()) footer_->endRefreshing();
}

void EvaluateTableVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kEvaluationListHudMs);
}

int EvaluateTableVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(evaluatesList_.size());
}

TableViewCell *EvaluateTableVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                const IndexPath &indexPath) {
  const QString identifier = QString::fromLatin1(EvaluateCell::kReuseIdentifier);
  auto *cell = qobject_cast<EvaluateCell *>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (cell == nullptr) cell = new EvaluateCell(identifier);
  // QList::value gives a null pointer for a row past the list, and the cell lays that out as an
  // empty row.
  cell->setMyEvaluateCellFrame(evaluatesList_.value(indexPath.row()));
  return cell;
}

double EvaluateTableVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                          const IndexPath &indexPath) {
  const auto &frame = evaluatesList_.value(indexPath.row());
  // Rows without a frame get a height of 0.
  return frame ? frame->cellHeight() : 0;
}

void EvaluateTableVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Selection is undone at once; rows lead nowhere.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
}
