/*
 * Shows the steps of opening an order's line as a table under the screen's title bar. The request
 * is sent once, by a non-repeating timer set in viewDidLoad, and goes through the shared business
 * service with this screen as its target. A successful reply for this request replaces flowList_
 * with the steps from the service's response info and reloads the table. A failed reply for this
 * request shows an alert. Each row reuses one cell whose parts are found by tag and then set for
 * the step.
 */
#include "orders/ShowOpenUserFlowVC.h"

#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CheckFLowMessage.h"
#include "tools/ComponentsFactory.h"
#include "tools/GifView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kShowOpenUserFlowCellId = QStringLiteral("ShowOpenUserFlowCell");

// A row's parts, made once per cell and set afresh for each step.
TableViewCell *showOpenUserFlowNewCell(double width) {
  // The identifier must match the one passed to dequeueReusableCellWithIdentifier, or no cell is
  // ever reused.
  auto *cell = new TableViewCell(TableViewCellStyle::Default, kShowOpenUserFlowCellId);
  cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  View *content = cell->contentView();

  // The name leaves room at the right for the 30-wide mark at width - 40; e.g. width 320 gives a
  // name ending at 268 and a mark from 280 to 310.
  auto *name = new Label(QRectF(8, 0, width - 60, ShowOpenUserFlowVC::kRowHeight));
  name->setTag(ShowOpenUserFlowVC::kNameTag);
  name->setFont(Font::systemFont(13));
  name->setTextColor(Qt::black);
  name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  name->setAdjustsFontSizeToFitWidth(false);
  content->addSubview(name);

  const QRectF markFrame(width - 40, 5, 30, 30);
  auto *mark = new ImageView(markFrame);
  mark->setTag(ShowOpenUserFlowVC::kMarkTag);
  content->addSubview(mark);

  // The waiting animation shares the mark's frame, and cellForRow shows only one of the two at a
  // time.
  auto *wait = new GifView(markFrame, Image::imagesDir() + QStringLiteral("/wait.gif"));
  wait->setTag(ShowOpenUserFlowVC::kWaitTag);
  content->addSubview(wait);

  // A one-pixel line on the row's bottom edge, at y 39 for the 40-high row, stands in for the
  // separators the table turns off.
  auto *line = new View(QRectF(0, ShowOpenUserFlowVC::kRowHeight - 1, width, 1));
  line->setTag(ShowOpenUserFlowVC::kLineTag);
  line->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#DDDDDD")));
  content->addSubview(line);
  return cell;
}

}  // namespace

ShowOpenUserFlowVC::ShowOpenUserFlowVC(QObject *parent) : PushedScreen(parent) {}

ShowOpenUserFlowVC::~ShowOpenUserFlowVC() = default;

void ShowOpenUserFlowVC::loadView() { setView(newScreenRoot()); }

void ShowOpenUserFlowVC::viewDidLoad() {
  View *root = view();
  titleBar_ = addTitleBar(root, this, QStringLiteral("开户流程"), false, false, 0);

  contentTable_ = new TableView(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom),
                                TableViewStyle::Plain);
  contentTable_->setBackgroundColor(Qt::white);
  contentTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  contentTable_->setDataSource(this);
  contentTable_->setDelegate(this);
  root->addSubview(contentTable_);

  // The timer does not repeat, so the progress is asked for only once per screen.
  Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      kRequestDelaySeconds, this, [this](Timer &) { sendHttpMessage(); }, QVariant(), false);
}

void ShowOpenUserFlowVC::viewWillAppear(bool /*animated*/) {
  // Runs on every appearance, not only the first.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

void ShowOpenUserFlowVC::sendHttpMessage() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // Routes the service's replies to requestDidFinished and requestFailed here.
  service.setTarget(this);
  service.checkFlow({{QStringLiteral("orderCode"), orderDic_.value(QStringLiteral("orderCode"))}});
}

// ---- replies ----

void ShowOpenUserFlowVC::requestDidFinished(const QVariantMap &result) {
  // The service is shared, so replies for other business codes are ignored.
  if (result.value(QStringLiteral("bussineCode")).toString() != CheckFLowMessage::getBizCode()) return;
  // Only "0000" counts as success. Any other code leaves the list as it was and shows nothing.
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) return;
  // The request class has already turned the progress text into steps.
  const QVariant steps =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("respDesc"));
  // A respDesc that is not a list empties the table rather than keeping old steps.
  flowList_ = ReplyValues::isList(steps) ? steps.toList() : QVariantList();
  contentTable_->reloadData();
}

void ShowOpenUserFlowVC::requestFailed(const QVariantMap &result) {
  // Only failures of this request raise the alert. A reply without "MSG" shows an empty message.
  if (result.value(QStringLiteral("bussineCode")).toString() != CheckFLowMessage::getBizCode()) return;
  auto *alert = new AlertView(QStringLiteral("提示"), result.value(QStringLiteral("MSG")).toString(), nullptr,
                              QStringLiteral("确定"));
  alert->show();
}

// ---- the list ----

int ShowOpenUserFlowVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(flowList_.size());
}

double ShowOpenUserFlowVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                             const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double ShowOpenUserFlowVC::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  // Zero header and footer heights keep the rows packed from the top.
  return 0;
}

double ShowOpenUserFlowVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

TableViewCell *ShowOpenUserFlowVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                   const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kShowOpenUserFlowCellId);
  // The table spans the root's full width, so the root's width is also the cell's width.
  if (cell == nullptr) cell = showOpenUserFlowNewCell(view()->width());
  View *content = cell->contentView();
  // QVariantList::value gives an empty map for a row out of range, so the name and mark fall back
  // to empty text and the failed icon.
  const QVariantMap step = flowList_.value(indexPath.row()).toMap();
  const QString value = step.value(QStringLiteral("value")).toString();

  qobject_cast<Label *>(content->viewWithTag(kNameTag))
      ->setText(step.value(QStringLiteral("key")).toString());
  auto *mark = qobject_cast<ImageView *>(content->viewWithTag(kMarkTag));
  View *wait = content->viewWithTag(kWaitTag);
  // "W" shows the animation. "Y" shows the done icon. Any other value, including "N" or empty,
  // shows the failed icon.
  if (value == QStringLiteral("W")) {
    mark->setHidden(true);
    wait->setHidden(false);
  } else {
    mark->setImage(Image::named(value == QStringLiteral("Y") ? QStringLiteral("icon_right.png")
                                                             : QStringLiteral("icon_wrong.png")));
    mark->setHidden(false);
    wait->setHidden(true);
  }
  return cell;
}
