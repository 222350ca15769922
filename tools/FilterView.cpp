/*
 * Builds a screen-sized overlay whose white list rises from below the bottom edge while the
 * backdrop darkens to half-transparent black. Rows come from a list of maps, and the type chooses
 * which key gives each row's text and how tall rows are. Choosing a row sends the row's index, map
 * and type to the delegate, then closes along the same path as a tap on the backdrop. Once closing
 * has begun, `closing_` stops further reports, and the overlay leaves its parent when the
 * slide-down animation finishes.
 */
#include "tools/FilterView.h"

#include <QPointer>

#include "platform/ScreenMetrics.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "tools/ComponentsFactory.h"

namespace {

const QString kFilterViewCellId = QStringLiteral("FilterCell");

// The row text's key for a list type; none for types no screen knows.
QString filterViewTextKey(int type) {
  // Types 0 and 2 share a key. An empty key makes cells show blank text instead of reading some
  // field of the map.
  switch (type) {
    case 0:
    case 2:
      return QStringLiteral("areaName");
    case 1:
      return QStringLiteral("typeName");
    case 3:
      return QStringLiteral("packDesc");
    default:
      return {};
  }
}

}  // namespace

FilterView::FilterView(const QVariantList &rows, int type, QWidget *parent)
    : View(QRectF(0, 0, ScreenMetrics::width(), ScreenMetrics::height()), parent),
      myType_(type),
      dataSources_(rows) {
  setBackgroundColor(Qt::transparent);
  initTableView();
  startAnimation();
}

void FilterView::initTableView() {
  // Just below the bottom edge, from where it rises.
  tableView_ = new TableView(QRectF(0, ScreenMetrics::height(), ScreenMetrics::width(), kListHeight),
                             TableViewStyle::Plain);
  tableView_->setTag(kTableTag);
  tableView_->setBackgroundColor(Qt::white);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  // No separators below the last row.
  tableView_->setTableFooterView(new View(QRectF()));
  addSubview(tableView_);
}

void FilterView::startAnimation() {
  // Paired with the delegate check below, only touches whose view is the overlay itself close it,
  // so taps on rows go to row selection instead.
  auto *tap = new TapGestureRecognizer([this](GestureRecognizer &) { tappedCancel(); }, this);
  tap->setDelegate(this);
  addGestureRecognizer(tap);

  // The animation block runs later, so it reaches the list through a guarded pointer in case the
  // list is gone by then.
  QPointer<TableView> table = tableView_;
  animateWithDuration_animations(kAnimationSeconds, [this, table] {
    setBackgroundColor(QColor(0, 0, 0, 128));
    animateWithDuration_animations(kAnimationSeconds, [table] {
      // Moves the list up by its own height, 308. On a 667-high screen its top goes from 667 to
      // 359.
      if (table) table->setFrame(table->frame().translated(0, -table->frame().height()));
    });
  });
}

void FilterView::showInView(ViewController *controller) {
  if (controller == nullptr) controller = ViewController::rootViewController();
  if (controller == nullptr) return;
  controller->view()->addSubview(this);
}

void FilterView::tappedCancel() {
  closing_ = true;
  QPointer<FilterView> self(this);
  QPointer<TableView> table = tableView_;
  animateWithDuration_animations_completion(
      kAnimationSeconds,
      [this, table] {
        // Undoes the rise by moving the list down its own height, back below the bottom edge.
        if (table) table->setFrame(table->frame().translated(0, table->frame().height()));
        setAlpha(0);
      },
      [self](bool finished) {
        // Removal happens only when the animation ran to the end and the overlay still exists. An
        // interrupted animation leaves the overlay in place.
        if (finished && self) self->removeFromSuperview();
      });
}

int FilterView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

TableViewCell *FilterView::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kFilterViewCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kFilterViewCellId);
    cell->textLabel()->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
    cell->textLabel()->setNumberOfLines(0);
  }
  const QString key = filterViewTextKey(myType_);
  // For an out-of-range row, value() gives an empty map, so the cell's text is empty.
  const QVariantMap row = dataSources_.value(indexPath.row()).toMap();
  cell->textLabel()->setText(key.isEmpty() ? QString() : row.value(key).toString());
  return cell;
}

double FilterView::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                     const IndexPath & /*indexPath*/) {
  // Types 2 and 3 have rows 60 high; every other type has rows 44 high.
  return myType_ == 2 || myType_ == 3 ? 60 : 44;
}

void FilterView::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Once closing has begun, a selection only clears the highlight and reports nothing.
  if (closing_) return;
  const int index = indexPath.row();
  QPointer<FilterView> self(this);
  if (FilterViewDelegate *listener = delegate_.get())
    listener->didSelectedRowAtIndex_withData_andType(index, dataSources_.value(index).toMap(), myType_);
  // The delegate may have closed the screen under the sheet.
  if (self) tappedCancel();
}

bool FilterView::gestureRecognizer_shouldReceiveTouch(GestureRecognizer & /*recognizer*/,
                                                      const Touch &touch) {
  return qobject_cast<FilterView *>(touch.view()) != nullptr;
}
