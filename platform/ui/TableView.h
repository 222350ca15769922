#pragma once

#include <QList>
#include <QPointer>
#include <optional>
#include <vector>

#include "platform/WeakRef.h"
#include "platform/ui/CellTapTracker.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/VisibleCells.h"

enum class TableViewStyle { Plain, Grouped };
enum class TableViewSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
// Fade and Automatic fade the new content in.
enum class TableViewRowAnimation { None, Fade, Automatic };

// A scrolling list of rows in sections, from a data source. Only the rows in
// sight have cells: a cell scrolled out of sight goes, hidden, into a pool of
// its reuse identifier, from which the data source takes it back for the next
// row. The table owns its cells. Row offsets are measured once per reload, so
// scrolling asks the delegate no heights. Points and rectangles are in
// content coordinates, as the frames of the table's subviews. In the plain
// style, the header of the section at the top stays in view while its
// section scrolls.
class TableView : public ScrollView {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 44;

  TableView(const QRectF &frame, TableViewStyle style, QWidget *parent = nullptr);
  ~TableView() override;

  TableViewStyle style() const { return style_; }

  // Either one set while the table shows reloads it at once, else on first need.
  TableViewDataSource *dataSource() const { return dataSource_.get(); }
  void setDataSource(TableViewDataSource *dataSource);
  // Also the table's scroll view delegate.
  TableViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(TableViewDelegate *delegate);

  // What the delegate answers when it does not say otherwise. Take effect on
  // the next reload.
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  // 0 in the plain style.
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height);

  // Above and below all sections, as wide as the table, as high as they are
  // made. The table owns them; one replaced by another is deleted.
  View *tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(View *view);
  View *tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(View *view);

  TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewSeparatorStyle style);
  QColor separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const QColor &color);

  // Off: a tap on a row neither highlights nor selects it.
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows);

  // Asks the data source and the delegate everything again, clears the
  // selection and keeps the offset within the new content. Section header and
  // footer views not given again are deleted.
  void reloadData();
  // Asks again for these sections' rows, heights, header and footer views and
  // for the cells of their rows in sight; the other rows keep their cells.
  void reloadSections_withRowAnimation(const QList<int> &sections, TableViewRowAnimation animation);
  void reloadRowsAtIndexPaths_withRowAnimation(const QList<IndexPath> &indexPaths,
                                               TableViewRowAnimation animation);

  int numberOfSections();
  int numberOfRowsInSection(int section);

  // A cell of the identifier that scrolled out of sight, ready to refill, or nothing.
  TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);

  // The row's cell while the row is in sight, else nothing.
  TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath);
  QList<TableViewCell *> visibleCells();
  QList<IndexPath> indexPathsForVisibleRows();
  std::optional<IndexPath> indexPathForCell(const TableViewCell *cell);
  std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &point);
  // Empty for a row that does not exist.
  QRectF rectForRowAtIndexPath(const IndexPath &indexPath);

  void scrollToRowAtIndexPath_atScrollPosition_animated(const IndexPath &indexPath,
                                                        TableViewScrollPosition position, bool animated);

  std::optional<IndexPath> indexPathForSelectedRow() const { return cells_.selection(); }
  // The delegate is not told. Position None leaves the offset as it is.
  void selectRowAtIndexPath_animated_scrollPosition(const IndexPath &indexPath, bool animated,
                                                    TableViewScrollPosition position);
  void deselectRowAtIndexPath_animated(const IndexPath &indexPath, bool animated);

 protected:
  void layoutSubviews() override;
  void showEvent(QShowEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  // Puts `view` in place of the header or footer view held in `slot`.
  void replaceEdgeView(QPointer<View> &slot, View *view);
  struct Section {
    double top = 0;  // content y of the header
    double headerHeight = 0;
    double footerHeight = 0;
    // Row r spans rowTops[r] to rowTops[r + 1], measured from the first row's
    // top; one more entry than rows.
    std::vector<double> rowTops{0};
    QPointer<View> header;
    QPointer<View> footer;

    int rows() const { return static_cast<int>(rowTops.size()) - 1; }
    double rowsTop() const { return top + headerHeight; }
    double rowsBottom() const { return rowsTop() + rowTops.back(); }
    double bottom() const { return rowsBottom() + footerHeight; }
  };

  void reloadIfNeeded();
  // Asks the data source and the delegate about one section; its header and
  // footer views replace the former ones (the caller retires those).
  void measureSection(int index, Section &section);
  // Section tops and the content size from the heights.
  void updateOffsets();
  void clampOffset();
  bool isValid(const IndexPath &indexPath) const;
  double rowHeightAt(const IndexPath &indexPath) const;
  QRectF rowRect(const IndexPath &indexPath) const;
  // Cells for the rows in sight, the rest into the pool; the headers pinned.
  void layoutRows();
  void placeCell(TableViewCell *cell, const IndexPath &indexPath);
  // Hands the rows' cells back and asks for new ones, faded in when asked.
  void refreshRows(const std::vector<IndexPath> &indexPaths, TableViewRowAnimation animation);
  TableViewCell *cellAt(const QPointF &position);
  void selectRowByTap(const IndexPath &indexPath);

  TableViewStyle style_;
  WeakRef<TableViewDataSource> dataSource_;
  WeakRef<TableViewDelegate> delegate_;
  double rowHeight_ = kDefaultRowHeight;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  QPointer<View> tableHeaderView_;
  QPointer<View> tableFooterView_;
  TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
  QColor separatorColor_;
  bool allowsSelection_ = true;

  bool needsReload_ = true;
  // Set while the table changes its own content size or offset.
  bool laying_ = false;
  std::vector<Section> sections_;
  // The press on a row waiting for its release.
  CellTapTracker<TableViewCell> taps_;
  VisibleCells<TableViewCell> cells_;
  // The sections whose headers the last layout placed, pinned or not.
  size_t pinnedFirst_ = 0;
  size_t pinnedEnd_ = 0;
};
