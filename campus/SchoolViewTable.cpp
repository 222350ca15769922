/*
 * Shows a pushed list of area entries given through setAreArr, reloaded on every appearance so
 * that entries set before it shows are picked up. Selecting a row passes that entry's map to the
 * handler and then pops the screen, unless the handler has destroyed it meanwhile.
 */
#include "campus/SchoolViewTable.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "tools/TitleBar.h"

namespace {
const QString kSchoolViewTableCellId = QStringLiteral("SchoolViewTableCell");
}  // namespace

// The bottom bar stays hidden while this list is pushed.
SchoolViewTable::SchoolViewTable(QObject *parent) : PushedScreen(parent) { setHidesBottomBarWhenPushed(true); }

void SchoolViewTable::loadView() {
  View *root = newScreenRoot();
  setView(root);
  titleBar_ = addTitleBar(root, this, QStringLiteral("Vix校园办理"), false, false, 0);
  tableViewm_ = new TableView(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom),
                              TableViewStyle::Plain);
  tableViewm_->setBackgroundColor(Qt::white);
  tableViewm_->setDataSource(this);
  tableViewm_->setDelegate(this);
  tableViewm_->setTableFooterView(new View(QRectF()));
  root->addSubview(tableViewm_);
}

void SchoolViewTable::viewWillAppear(bool /*animated*/) {
  // Hides the navigation bar on every appearance, since the screen draws its own title bar.
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  if (tableViewm_) tableViewm_->reloadData();
}

// One row per entry in the single section; an empty list shows no rows.
int SchoolViewTable::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(areArr_.size());
}

double SchoolViewTable::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                          const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

TableViewCell *SchoolViewTable::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kSchoolViewTableCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kSchoolViewTableCellId);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(Font::systemFont(15));
    // Zero lines lets a long area name wrap within the fixed 60-point row.
    cell->textLabel()->setNumberOfLines(0);
  }
  cell->textLabel()->setText(
      ReplyValues::textOf(areArr_.value(indexPath.row()).toMap().value(QStringLiteral("areaName"))));
  return cell;
}

void SchoolViewTable::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  // Indexes outside the list are ignored, so a stale selection after the list shrinks does
  // nothing.
  if (indexPath.row() < 0 || indexPath.row() >= areArr_.size()) return;
  // The handler may destroy this screen, so a guard is taken before calling it.
  const QPointer<SchoolViewTable> self(this);
  if (handler_) handler_(areArr_.at(indexPath.row()).toMap());
  // Once the screen is gone after the handler, the pop is skipped.
  if (self == nullptr) return;
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}
