/*
 * Drives the work-order query screen. The filter form's search sends its four fitted texts through
 * the shared business data service with this screen as target, and a successful reply's order list
 * becomes the table's sections. Each section's heading is built on demand with a tap recognizer
 * that flips that section's key in showDic_ and reloads just that section, so a section has four
 * rows only while open. Rows are computed afresh from the order map by rowsOf on every cell
 * request. Failed or refused replies hide the key window's HUD and show a timed notice instead.
 */
#include "campus/SchoolBandQueryVC.h"

#include "campus/SearchFitterView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/SchoolBandMessage.h"
#include "tools/TitleBar.h"

using ReplyValues::textOf;

namespace {

const QString kWorkOrderCellId = QStringLiteral("SchoolBandCell");
constexpr double kArrowWidth = 15;
constexpr double kArrowHeight = 10;

// Open sections are keyed by their number as text, so section 3 is stored under "3"; the key is
// not cleared by a new search, so section 3 of the next result starts open too.
QString sectionKey(int section) { return QString::number(section); }

// The status row reads "竣工" for an empty status text; a status that is
// missing or not text shows as it reads.
QString progressOf(const QVariant &status) {
  // Only a variant holding an empty string counts as finished; a missing or non-string status goes
  // through textOf unchanged.
  if (status.typeId() == QMetaType::QString && status.toString().isEmpty()) return QStringLiteral("竣工");
  return textOf(status);
}

}  // namespace

SchoolBandQueryVC::SchoolBandQueryVC(QObject *parent) : PushedScreen(parent) {}

SchoolBandQueryVC::~SchoolBandQueryVC() = default;

void SchoolBandQueryVC::loadView() { setView(newScreenRoot()); }

void SchoolBandQueryVC::viewDidLoad() {
  View *root = view();
  const double width = root->width();
  titleBar_ = addTitleBar(root, this, QStringLiteral("工单查询"), false, false, 0);

  // The content area starts under the title bar and fills the rest of the root's height.
  mainView_ = new View(QRectF(0, kTitleBarBottom, width, root->height() - kTitleBarBottom));
  mainView_->setBackgroundColor(Qt::white);
  root->addSubview(mainView_);

  mainTable_ = new TableView(QRectF(QPointF(0, 0), mainView_->frame().size()), TableViewStyle::Plain);
  mainTable_->setBackgroundColor(Qt::white);
  mainTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  mainTable_->setDataSource(this);
  mainTable_->setDelegate(this);
  mainView_->addSubview(mainTable_);

  // The form sits 5 points in from the header's edges, so the 186-point header leaves 6 points
  // below the 175-point form.
  auto *header = new View(QRectF(0, 0, width, kTableHeaderHeight));
  header->setBackgroundColor(Qt::white);
  searchFitterView_ = new SearchFitterView(QRectF(5, 5, width - 10, kFormHeight), header);
  searchFitterView_->setCornerRadius(8);
  searchFitterView_->setBorderWidth(1);
  searchFitterView_->setBorderColor(SearchFitterView::lineColor());
  searchFitterView_->setDelegate(this);
  mainTable_->setTableHeaderView(header);
}

bool SchoolBandQueryVC::isOpen(int section) const { return showDic_.contains(sectionKey(section)); }

// ---- the search ----

void SchoolBandQueryVC::searchBtnAction() {
  // Does nothing while the form is gone or not yet made by viewDidLoad.
  if (!searchFitterView_) return;
  // A pointer to the static fittedText, used as a plain function so every field sends empty text
  // rather than null.
  const auto text = &SearchFitterView::fittedText;
  const QVariantMap params{{QStringLiteral("orderCode"), text(searchFitterView_->orderCodeTF())},
                           {QStringLiteral("cardNo"), text(searchFitterView_->cardNoTF())},
                           {QStringLiteral("phoneNum"), text(searchFitterView_->phoneNumTF())},
                           {QStringLiteral("deviceCode"), text(searchFitterView_->deviceCodeTF())}};
  bussineDataService &service = bussineDataService::sharedDataService();
  // Set as target so the reply comes back through this screen's requestDidFinished or
  // requestFailed.
  service.setTarget(this);
  service.schoolOrderSearch(params);
}

// The form has already emptied its fields before calling this; the previous results stay shown.
void SchoolBandQueryVC::resetBtnAction() {}

void SchoolBandQueryVC::requestDidFinished(const QVariantMap &result) {
  // The HUD is hidden before any check, so a reply to another request also clears it.
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  // Replies carrying another business code are ignored beyond hiding the HUD.
  if (result.value(QStringLiteral("bussineCode")).toString() != SchoolBandMessage::getBizCode()) return;
  // Any error code but "0000" shows the reply's MSG, or a generic notice when MSG is nothing, and
  // keeps the orders already shown.
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) {
    const QVariant message = result.value(QStringLiteral("MSG"));
    ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("获取数据异常！")
                                                               : message.toString());
    return;
  }
  // Our own copy: the dispatcher's body goes with its next reply. An
  // "orderList" that is no list finds nothing, and an entry that is no
  // order is no section.
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  orderList_ = ReplyValues::mapEntriesIn(body.value(QStringLiteral("orderList")));
  if (mainTable_) mainTable_->reloadData();
}

void SchoolBandQueryVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(&ApplicationWindow::keyWindow(), true);
  const QVariant message = result.value(QStringLiteral("MSG"));
  // A failure of this query always shows a notice; a failure of another request shows only its own
  // MSG, and nothing when it has none.
  if (result.value(QStringLiteral("bussineCode")).toString() == SchoolBandMessage::getBizCode()) {
    ShowProgressHUDwithMessage(ReplyValues::isNothing(message) ? QStringLiteral("获取数据失败!")
                                                               : message.toString());
    return;
  }
  if (!ReplyValues::isNothing(message)) ShowProgressHUDwithMessage(message.toString());
}

void SchoolBandQueryVC::ShowProgressHUDwithMessage(const QString &text) {
  // Shown over the key window for kNoticeMs, one second.
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kNoticeMs);
}

// ---- the table ----

QList<std::pair<QString, QString>> SchoolBandQueryVC::rowsOf(const QVariantMap &order) {
  // Only the first entry of pniStatusList supplies the account and progress; a missing, non-list
  // or empty list leaves an empty map, so both rows read from nothing.
  const QVariant statuses = order.value(QStringLiteral("pniStatusList"));
  const QVariantMap status =
      ReplyValues::isList(statuses) ? statuses.toList().value(0).toMap() : QVariantMap();
  return {
      {QStringLiteral("创建时间："), textOf(order.value(QStringLiteral("createTime")))},
      {QStringLiteral("受理手机号："), textOf(order.value(QStringLiteral("phoneNum")))},
      {QStringLiteral("宽带账号："), textOf(status.value(QStringLiteral("payNo165")))},
      {QStringLiteral("订单进度状态："), progressOf(status.value(QStringLiteral("iomStatus")))},
  };
}

int SchoolBandQueryVC::numberOfSectionsInTableView(TableView & /*tableView*/) {
  // One section per order entry; with no orders only the header form shows.
  return static_cast<int>(orderList_.size());
}

int SchoolBandQueryVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  // A closed section has only its heading and no rows.
  return isOpen(section) ? kRowsPerOrder : 0;
}

double SchoolBandQueryVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                            const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double SchoolBandQueryVC::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  return kSectionHeaderHeight;
}

double SchoolBandQueryVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

View *SchoolBandQueryVC::tableView_viewForHeaderInSection(TableView & /*tableView*/, int section) {
  return headingFor(section);
}

View *SchoolBandQueryVC::headingFor(int section) {
  // Falls back to the root view's width when the table is gone.
  const double width = mainTable_ ? mainTable_->width() : view()->width();
  auto *heading = new View(QRectF(0, 0, width, kSectionHeaderHeight));
  heading->setBackgroundColor(Qt::white);

  auto *title = new Label(QRectF(15, 0, width - 60, kSectionHeaderHeight), heading);
  title->setTag(kHeadingTitleTag);
  title->setFont(Font::systemFont(15));
  title->setTextColor(Qt::black);
  // A section past the list reads its order code from an empty map.
  const QString code = textOf(orderList_.value(section).toMap().value(QStringLiteral("orderCode")));
  title->setText(QStringLiteral("订单号：%1").arg(code));

  // The 15 by 10 arrow sits 30 points in from the right edge and centred vertically: (60 - 10) / 2
  // = 25 points from the top.
  auto *arrow = new ImageView(
      QRectF(width - 30, (kSectionHeaderHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight), heading);
  arrow->setTag(kHeadingArrowTag);
  arrow->setImage(Image::named(isOpen(section) ? openArrow() : closedArrow()));

  // A 1-point divider along the heading's bottom edge at 30% opacity.
  auto *line = new View(QRectF(0, kSectionHeaderHeight - 1, width, 1), heading);
  line->setBackgroundColor(SearchFitterView::lineColor());
  line->setAlpha(0.3);

  // The tap captures the section number as it was when the heading was made.
  heading->addGestureRecognizer(
      new TapGestureRecognizer([this, section](GestureRecognizer &) { toggleSection(section); }, heading));
  // Replaces any earlier heading kept for this section; the QPointer reads back as null once the
  // table deletes it.
  headings_.insert(section, heading);
  return heading;
}

void SchoolBandQueryVC::toggleSection(int section) {
  const QString key = sectionKey(section);
  // Membership alone marks a section open; the stored "1" is never read.
  if (showDic_.contains(key)) {
    showDic_.remove(key);
  } else {
    showDic_.insert(key, QStringLiteral("1"));
  }
  // Reloads only this section, so its four rows appear or vanish with a fade while the others stay
  // put.
  if (mainTable_) mainTable_->reloadSections_withRowAnimation({section}, TableViewRowAnimation::Fade);
}

TableViewCell *SchoolBandQueryVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                  const IndexPath &indexPath) {
  // A reused cell already carries the two tagged labels; only a new cell gets them.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kWorkOrderCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kWorkOrderCellId);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // The caption is right-aligned in x 40 to 140 and the value starts at x 150, both as tall as
    // the row.
    auto *caption = new Label(QRectF(40, 0, 100, kRowHeight), cell->contentView());
    caption->setTag(kCaptionTag);
    caption->setFont(Font::systemFont(13));
    caption->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *value = new Label(QRectF(150, 0, 200, kRowHeight), cell->contentView());
    value->setTag(kValueTag);
    value->setFont(Font::systemFont(13));
    value->setTextColor(SearchFitterView::orange());
  }
  // rowsOf is recomputed for each cell; a row index past its four entries yields an empty pair.
  const auto row = rowsOf(orderList_.value(indexPath.section()).toMap()).value(indexPath.row());
  // The casts rely on the tagged views being the two labels made above.
  qobject_cast<Label *>(cell->viewWithTag(kCaptionTag))->setText(row.first);
  qobject_cast<Label *>(cell->viewWithTag(kValueTag))->setText(row.second);
  return cell;
}
