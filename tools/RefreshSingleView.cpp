/*
 * Wraps a plain table and pages rows in from its owner: reloadViewData appends each fetched page,
 * reports the full list through DataChange, reloads the table and shows or hides the load-more
 * footer. A drag released far enough past the bottom calls beginLoadMore, which starts the footer
 * and asks the delegate for pageNumLoad_; loadingMore_ keeps a second request out until the next
 * page arrives. The table's data-source and delegate calls are forwarded to the owner's data
 * source and delegate, with empty answers when those are gone.
 */
#include "tools/RefreshSingleView.h"

#include <QPointer>
#include <algorithm>
#include <limits>

#include "platform/ui/TableView.h"
#include "tools/RefreshTableHeaderView.h"

namespace {
int refreshSingleViewCount(qint64 count) {
  // Clamps an owner's 64-bit count to 0..INT_MAX so the table never receives a negative or
  // truncated count.
  return static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}
}  // namespace

RefreshSingleView::RefreshSingleView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      contentTable_(new TableView(QRectF(QPointF(0, 0), frame.size()), TableViewStyle::Plain, this)) {
  // Transparent and without separators, so the owner's cells and the view behind decide the look.
  contentTable_->setBackgroundColor(Qt::transparent);
  contentTable_->setScrollEnabled(true);
  contentTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  contentTable_->setDataSource(this);
  contentTable_->setDelegate(this);
}

RefreshSingleView::~RefreshSingleView() {
  // The table goes with this view; it must not call back into it meanwhile.
  contentTable_->setDataSource(nullptr);
  contentTable_->setDelegate(nullptr);
}

void RefreshSingleView::reloadViewData(const QVariant &page) {
  // Both list kinds become a QVariantList; any other value reads as an empty page.
  const bool isList = page.typeId() == QMetaType::QVariantList || page.typeId() == QMetaType::QStringList;
  moreDataArray_ = isList ? page.toList() : QVariantList();
  const qint64 n = moreDataArray_.size();
  // Guards the steps after DataChange, since the delegate may destroy this view there.
  QPointer<RefreshSingleView> self(this);
  if (n == 0) {
    removeTableFooter();
    if (RefreshSingleViewDelegate *delegate = delegate_.get()) delegate->DataChange(dataArray_);
    if (self == nullptr) return;
    contentTable_->reloadData();
    // An empty page leaves the flag set, so no further page is asked for until a non-empty one
    // arrives.
    loadingMore_ = true;
  } else {
    // Rows are appended, not replaced, so dataArray_ holds every page since the last reset.
    dataArray_.append(moreDataArray_);
    if (RefreshSingleViewDelegate *delegate = delegate_.get()) delegate->DataChange(dataArray_);
    if (self == nullptr) return;
    contentTable_->reloadData();
    loadingMore_ = false;
    // Moves the page number on only when rows came in.
    ++pageNumLoad_;
  }
  // With a page size of 20, a page of 20 keeps the strip and a page of 7 removes it.
  if (n >= loadIndex_) {
    createTableFooter();
  } else {
    removeTableFooter();
  }
}

void RefreshSingleView::resetViewDataStream() {
  pageNumLoad_ = 0;
  // The table is not reloaded here, so it keeps showing the old rows.
  dataArray_.clear();
}

void RefreshSingleView::scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool /*decelerate*/) {
  // Compared as unsigned counts: a negative page size never offers more.
  if (static_cast<quint64>(dataArray_.size()) < static_cast<quint64>(loadIndex_)) return;
  // How far the content is pulled past its end: content 1000 high in a frame 600 high at offset
  // 415 gives 15, which is past the 10-point threshold and loads.
  const double overscroll =
      scrollView.contentOffset().y() - (scrollView.contentSize().height() - scrollView.frame().height());
  if (loadingMore_ || overscroll <= kLoadMoreOverscroll) return;
  beginLoadMore();
}

void RefreshSingleView::beginLoadMore() {
  // Repeated releases while a request is out do nothing.
  if (loadingMore_) return;
  loadingMore_ = true;
  // Starts the strip only when the footer is this view's own strip; any other footer is left as it
  // is.
  if (auto *footer = qobject_cast<RefreshTableHeaderView *>(contentTable_->tableFooterView())) {
    footer->startRefresh();
  }
  // The page number is sent as it stands; reloadViewData advances it when the page arrives.
  if (RefreshSingleViewDelegate *delegate = delegate_.get()) delegate->refreshLoadData(pageNumLoad_);
}

void RefreshSingleView::createTableFooter() {
  // Replaces any footer with a fresh strip as wide as the table.
  contentTable_->setTableFooterView(
      new RefreshTableHeaderView(QRectF(0, 0, contentTable_->bounds().width(), kFooterHeight)));
}

void RefreshSingleView::removeTableFooter() { contentTable_->setTableFooterView(nullptr); }

int RefreshSingleView::numberOfSectionsInTableView(TableView & /*tableView*/) {
  RefreshSingleViewDataSource *source = dataSource_.get();
  // Without a data source the table shows no sections.
  return source != nullptr ? refreshSingleViewCount(source->numberOfSectionsInRefreshSingleView(*this)) : 0;
}

int RefreshSingleView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  RefreshSingleViewDataSource *source = dataSource_.get();
  return source != nullptr
             ? refreshSingleViewCount(source->refreshSingleView_numberOfRowsInSection(*this, section))
             : 0;
}

TableViewCell *RefreshSingleView::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                  const IndexPath &indexPath) {
  RefreshSingleViewDelegate *delegate = delegate_.get();
  // A missing delegate answers no cell.
  return delegate != nullptr ? delegate->refreshSingleView_cellForRowAtIndexPath(tableView, indexPath)
                             : nullptr;
}

double RefreshSingleView::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                            const IndexPath &indexPath) {
  RefreshSingleViewDataSource *source = dataSource_.get();
  // Missing data source: zero heights, here and for headers and footers below.
  return source != nullptr ? source->refreshSingleView_heightForRowAtIndexPath(*this, indexPath) : 0.0;
}

double RefreshSingleView::tableView_heightForHeaderInSection(TableView & /*tableView*/, int section) {
  RefreshSingleViewDataSource *source = dataSource_.get();
  return source != nullptr ? source->refreshSingleView_heightForHeaderInSection(*this, section) : 0.0;
}

double RefreshSingleView::tableView_heightForFooterInSection(TableView & /*tableView*/, int section) {
  RefreshSingleViewDataSource *source = dataSource_.get();
  return source != nullptr ? source->refreshSingleView_heightForFooterInSection(*this, section) : 0.0;
}

View *RefreshSingleView::tableView_viewForHeaderInSection(TableView &tableView, int section) {
  RefreshSingleViewDelegate *delegate = delegate_.get();
  return delegate != nullptr ? delegate->refreshSingleView_viewForHeaderInSection(tableView, section)
                             : nullptr;
}

View *RefreshSingleView::tableView_viewForFooterInSection(TableView &tableView, int section) {
  RefreshSingleViewDelegate *delegate = delegate_.get();
  return delegate != nullptr ? delegate->refreshSingleView_viewForFooterInSection(tableView, section)
                             : nullptr;
}

void RefreshSingleView::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  if (RefreshSingleViewDelegate *delegate = delegate_.get()) {
    delegate->refreshSingleView_didSelectRowAtIndexPath(tableView, indexPath);
  }
}

void RefreshSingleView::tableView_accessoryButtonTappedForRowWithIndexPath(TableView &tableView,
                                                                           const IndexPath &indexPath) {
  if (RefreshSingleViewDelegate *delegate = delegate_.get()) {
    delegate->refreshSingleView_accessoryButtonTappedForRowWithIndexPath(tableView, indexPath);
  }
}
