/*
 * Shows the information groups the server returns in a plain table that does not scroll.
 * loadUserInfo sends the request with the stored user code and type. requestDidFinished keeps the
 * reply's groups in models_ and reloads the table. The data source methods then read one section
 * per group and one row per entry of that group's "infos", with each header taken from
 * "groupName". Replies and failures that belong to other requests are dropped by their business
 * code, but each one still hides the window overlay.
 */
#include "account/UserInfoView.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/InfoMessage.h"
#include "tools/ComponentsFactory.h"
#include "tools/InsetsLabel.h"

namespace {

const QString kInfoCellId = QStringLiteral("cell_identifier");
const QColor kInfoBackground(240, 239, 245);

}  // namespace

UserInfoView::UserInfoView(const QRectF &frame, QWidget *parent) : MineTabPage(frame, parent) {
  // The content size has a width of 0 and a fixed height of kContentHeight, and the table below is
  // given the same height.
  setContentSize(QSizeF(0, kContentHeight));
  setBackgroundColor(kInfoBackground);

  mytable_ = new TableView(QRectF(0, 0, frame.width(), kContentHeight), TableViewStyle::Plain);
  mytable_->setScrollEnabled(false);
  mytable_->setShowsVerticalScrollIndicator(false);
  mytable_->setBackgroundColor(kInfoBackground);
  mytable_->setTableFooterView(new View());
  // The table asks this view for its counts, cells and headers, so those methods must read models_
  // as it stands at that moment.
  mytable_->setDataSource(this);
  mytable_->setDelegate(this);
  addSubview(mytable_);
}

UserInfoView::~UserInfoView() = default;

void UserInfoView::loadUserInfo() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // When not signed in, no request is sent, and models_ and the table keep whatever they showed
  // last.
  if (!service.HasLogIn()) return;
  // The service's target is set before the request so that the reply comes back to this view.
  service.setTarget(this);
  QVariantMap params;
  const UserDefaults &defaults = UserDefaults::standard();
  // "userType" is sent only together with "userCode". Without "userCode" the params stay empty and
  // the request is still sent.
  if (defaults.contains(QStringLiteral("userCode"))) {
    params.insert(QStringLiteral("userCode"), defaults.objectForKey(QStringLiteral("userCode")));
    if (defaults.contains(QStringLiteral("userType")))
      params.insert(QStringLiteral("userType"), defaults.objectForKey(QStringLiteral("userType")));
  }
  setRequestDict(params);
  service.getInfo(params);
}

void UserInfoView::requestDidFinished(const QVariantMap &result) {
  // The overlay is hidden before the business code is checked, so a reply to any request clears
  // it.
  hideWindowOverlay();
  if (!isSuccessOf(result, InfoMessage::getBizCode())) return;
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  // Groups that are not maps, and "models" that is not a list, count as none.
  models_ = ReplyValues::mapEntriesIn(body.toMap().value(QStringLiteral("models")));
  // Reloading is needed because the data source reads models_ live and caches nothing.
  mytable_->reloadData();
}

void UserInfoView::requestFailed(const QVariantMap &result) {
  hideWindowOverlay();
  // Only failures that carry this request's business code show a message.
  if (result.value(QStringLiteral("bussineCode")).toString() != InfoMessage::getBizCode()) return;
  ShowProgressHUDwithMessage(failureText(result, QStringLiteral("获取数据失败！")));
}

QList<QVariantMap> UserInfoView::itemsOf(int section) const {
  // An out-of-range section reads an empty QVariant, which gives an empty map and so no items. For
  // example, asking for section 5 when there are 3 groups yields an empty list.
  return ReplyValues::mapsIn(models_.value(section).toMap().value(QStringLiteral("infos")));
}

int UserInfoView::numberOfSectionsInTableView(TableView & /*tableView*/) {
  return static_cast<int>(models_.size());
}

int UserInfoView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  return static_cast<int>(itemsOf(section).size());
}

TableViewCell *UserInfoView::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Fonts are set only on new cells. The accessory and detail text are set on every pass because a
  // reused cell keeps whatever the last row left on it.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kInfoCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Value1, kInfoCellId);
    cell->textLabel()->setFont(Font::systemFont(16));
    cell->detailTextLabel()->setFont(Font::systemFont(14));
  }
  // A row index past the group's end gives an empty map, so the title comes from an empty value.
  const QVariantMap item = itemsOf(indexPath.section()).value(indexPath.row());
  cell->textLabel()->setText(ReplyValues::textOf(item.value(QStringLiteral("itemName"))));
  // Index 2 is the third group. Its detail text is cleared in case the reused cell came from a
  // section that showed a value.
  if (indexPath.section() == kCodeSection) {
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    // A new icon view is made each time a cell is configured for this section.
    auto *code = new ImageView(QRectF(0, 0, 19, 18));
    code->setImage(Image::named(QStringLiteral("erbroad_black")));
    cell->setAccessoryView(code);
    cell->detailTextLabel()->setText(QString());
  } else {
    // This removes a code icon that a reused cell may still carry from section 2.
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    const QVariant value = item.value(QStringLiteral("itemValue"));
    // A null or missing "itemValue" shows "未填写", and any other value is shown through textOf.
    cell->detailTextLabel()->setText(ReplyValues::isNothing(value) ? QStringLiteral("未填写")
                                                                   : ReplyValues::textOf(value));
  }
  return cell;
}

double UserInfoView::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  // Every section reserves 30 points for its header, even one that has no header view.
  return kHeaderHeight;
}

View *UserInfoView::tableView_viewForHeaderInSection(TableView &tableView, int section) {
  const QVariant name = models_.value(section).toMap().value(QStringLiteral("groupName"));
  // A group without "groupName" gets no header view, but its 30-point header space is still
  // reserved.
  if (ReplyValues::isNothing(name)) return nullptr;
  // The header text is inset 10 points from the left edge.
  auto *header = new InsetsLabel(QRectF(0, 0, tableView.frame().width(), kHeaderHeight), EdgeInsets{0, 10, 0, 0});
  header->setFont(Font::systemFont(14));
  header->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#acacac")));
  header->setText(ReplyValues::textOf(name));
  return header;
}

void UserInfoView::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Selecting a row only deselects it with animation; nothing else happens.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
}
