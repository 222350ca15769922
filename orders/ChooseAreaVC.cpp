/*
 * A table screen that lists areas fetched through bussineDataService and drives a two-level
 * choice. The first level is shown when no "request_data" param is set; it asks with empty codes
 * and passes the screen's params under "expand". Tapping a city writes it to passParams and pushes
 * a new ChooseAreaVC whose request carries that city's areaCode. On that second level, a tapped
 * county is written to passParams and the stack is popped back two screens. Replies are matched on
 * ChooseAreaMessage's business code because the service is shared.
 */
#include "orders/ChooseAreaVC.h"

#include "orders/passParams.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ChooseAreaMessage.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kChooseAreaCellId = QStringLiteral("ChooseAreaCell");
const QString kChooseAreaTitleKey = QStringLiteral("title_str");
const QString kChooseAreaRequestKey = QStringLiteral("request_data");

}  // namespace

ChooseAreaVC::ChooseAreaVC(QObject *parent) : PushedScreen(parent) { setHidesBottomBarWhenPushed(true); }

ChooseAreaVC::~ChooseAreaVC() = default;

void ChooseAreaVC::loadView() {
  View *root = newScreenRoot();
  setView(root);

  // An empty or missing "title_str" falls back to the default title.
  const QString title = params_.value(kChooseAreaTitleKey).toString();
  titleBar_ = addTitleBar(root, this, title.isEmpty() ? QStringLiteral("选择地区") : title, false, false, 1);

  const double top = titleBar_->frame().bottom();
  // The table fills the root below the title bar, so its height is the root's height minus the
  // bar's bottom edge.
  areaTable_ = new TableView(QRectF(0, top, root->width(), root->height() - top), TableViewStyle::Plain);
  areaTable_->setTag(kTableTag);
  areaTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  areaTable_->setRowHeight(kRowHeight);
  areaTable_->setDataSource(this);
  areaTable_->setDelegate(this);
  root->addSubview(areaTable_);
}

void ChooseAreaVC::viewDidLoad() {
  const QVariant requestData = params_.value(kChooseAreaRequestKey);
  QVariantMap request;
  // A given "request_data" is sent unchanged; only the first level builds its own request.
  if (!ReplyValues::isNothing(requestData)) {
    request = requestData.toMap();
  } else {
    const QString empty(QStringLiteral(""));
    request = {{QStringLiteral("provinceCode"), empty},
               {QStringLiteral("cityCode"), empty},
               {QStringLiteral("countryCode"), empty},
               {QStringLiteral("expand"), QVariantMap{{QStringLiteral("params"), params_}}}};
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is set before the call so the reply comes back to this screen's requestDidFinished
  // or requestFailed.
  service.setTarget(this);
  service.chooseArea(request);
}

void ChooseAreaVC::viewWillAppear(bool /*animated*/) {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

bool ChooseAreaVC::isCountyLevel() const {
  const QVariant requestData = params_.value(kChooseAreaRequestKey);
  // The first level's request is built in viewDidLoad and never stored in params_, so this check
  // reads false on that level.
  return !ReplyValues::isNothing(requestData) &&
         !requestData.toMap().value(QStringLiteral("cityCode")).toString().isEmpty();
}

// ---- replies ----

void ChooseAreaVC::requestDidFinished(const QVariantMap &result) {
  // Replies to other requests made through the shared service are ignored.
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseAreaMessage::getBizCode()) return;
  const QVariant areas =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("areas"));
  // Each reply replaces the list rather than adding to it.
  areaData_ = ReplyValues::mapEntriesIn(areas);
  // Rows drawn from an earlier list must not outlive it either.
  areaTable_->reloadData();
}

void ChooseAreaVC::requestFailed(const QVariantMap &result) {
  // The HUD is hidden for every failure, including ones for other business codes that are then
  // ignored.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseAreaMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  // A missing "MSG" gives the default failure text.
  const QString text =
      !ReplyValues::isNothing(message) ? message.toString() : QStringLiteral("获取区域数据失败！");
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

// ---- the list ----

int ChooseAreaVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(areaData_.size());
}

double ChooseAreaVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                       const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double ChooseAreaVC::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

double ChooseAreaVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

TableViewCell *ChooseAreaVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                             const IndexPath &indexPath) {
  // Cells are reused by identifier. Only a new cell gets styled, but every cell gets its text set
  // below.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kChooseAreaCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kChooseAreaCellId);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->setBackgroundColor(QColor(0xff, 0xff, 0xff));
    cell->textLabel()->setFont(Font::systemFont(15));
  }
  cell->textLabel()->setText(
      areaData_.value(indexPath.row()).toMap().value(QStringLiteral("areaName")).toString());
  return cell;
}

void ChooseAreaVC::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  if (indexPath.row() < 0 || indexPath.row() >= areaData_.size()) return;
  const QVariantMap chosen = areaData_.at(indexPath.row()).toMap();
  NavigationController *nav = navigationController();

  if (isCountyLevel()) {
    // The whole entry map is stored, not just its code.
    passParams::sharePassParams().params().insert(QStringLiteral("countryCode"), chosen);
    if (nav == nullptr) return;
    // Past this level and the city level, to the screen that asked for the area.
    const QList<ViewController *> stack = nav->viewControllers();
    // With the stack [opener, cities, counties], this screen is at index 2, so the pop goes to
    // index 0, the opener. With fewer than two screens below it, only this one is popped.
    const qsizetype here = stack.indexOf(this);
    if (here >= 2) {
      nav->popToViewController(stack.at(here - 2), true);
    } else {
      nav->popViewControllerAnimated(true);
    }
    return;
  }

  // A county chosen before belongs to the city chosen before.
  QVariantMap &shared = passParams::sharePassParams().params();
  shared.insert(QStringLiteral("cityCode"), chosen);
  shared.remove(QStringLiteral("countryCode"));
  if (nav == nullptr) return;
  // The new screen's request carries the chosen city's areaCode, which makes isCountyLevel true
  // there whenever that code is non-empty.
  auto *counties = new ChooseAreaVC();
  const QString empty(QStringLiteral(""));
  counties->setParams(
      {{kChooseAreaTitleKey, QStringLiteral("选择区县")},
       {kChooseAreaRequestKey,
        QVariantMap{{QStringLiteral("provinceCode"), empty},
                    {QStringLiteral("cityCode"), chosen.value(QStringLiteral("areaCode")).toString()},
                    {QStringLiteral("countryCode"), empty}}}});
  nav->pushViewController(counties, true);
}
