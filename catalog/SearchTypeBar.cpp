/*
 * Draws the search page's column of group rows and reports which group is chosen. The bar is a
 * table's data source and delegate over searchTypes_. Each row is a SearchTypeCell, reused by
 * identifier, filled by setGroup and marked by setChosen. The choice lives only in the table's
 * selected row: showChosenRow copies it onto the visible cells, and report hands the index to the
 * delegate if it still exists. Icons of the history group are application images; the others are
 * downloaded, and a late download is dropped by comparing the source kept on the icon view.
 */
#include "catalog/SearchTypeBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/PictureFetcher.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIImage+MQT.h"

namespace {

// The icon an icon view was last asked to show.
constexpr const char *kSourceProperty = "iconSource";

// Where an icon of this point size sits in a row: centred across, 10
// points above the middle, leaving the bottom for the name.
QRectF iconFrame(QSizeF size) {
  // With the 90 by 86 row, a 40 by 40 icon lands at x 25, y 13, clear of the name label at y 60.
  return QRectF((SearchTypeBar::kWidth - size.width()) / 2,
                (SearchTypeBar::kRowHeight - size.height()) / 2 - 10, size.width(), size.height());
}

// A row of the bar. The hover background with the chosen-state icon lies
// over the plain background with the normal icon while the row is chosen.
class SearchTypeCell : public TableViewCell {
 public:
  SearchTypeCell()
      : TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(SearchTypeBar::kCellIdentifier)) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(Qt::transparent);

    selectedBackground_ = new ImageView(bounds(), this);
    selectedBackground_->setImage(MQT::resizedImage(QStringLiteral("bg_search_sidebar_hoverBg")));
    selectedBackground_->setHidden(true);
    // This is lowered before background_ exists, and background_ is then lowered below it. So the
    // hover layer ends above the plain one, and both stay under the content view that holds the
    // name.
    selectedBackground_->lower();
    background_ = new View(bounds(), this);
    background_->setBackgroundColor(Qt::transparent);
    background_->lower();

    icon_ = new ImageView(background_);
    icon_->setTag(SearchTypeBar::kIconTag);
    // Each icon is a child of its background, so it hides along with that layer.
    chosenIcon_ = new ImageView(selectedBackground_);
    chosenIcon_->setTag(SearchTypeBar::kChosenIconTag);

    name_ = new Label(QRectF(0, 60, SearchTypeBar::kWidth, 20), contentView());
    name_->setTag(SearchTypeBar::kNameTag);
    name_->setFont(Font::systemFont(14));
    name_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
    name_->setTextAlignment(Qt::AlignHCenter);
    name_->setBackgroundColor(Qt::transparent);
  }

  void setGroup(const QVariantMap &group) {
    name_->setText(group.value(QStringLiteral("groupName")).toString());
    const bool history = SearchTypeBar::isHistoryGroup(group);
    showIcon(icon_, group.value(QStringLiteral("groupLogo")).toString(), history);
    showIcon(chosenIcon_, group.value(QStringLiteral("groupLogo_On")).toString(), history);
  }

  // Exactly one of the two layers shows at a time.
  void setChosen(bool chosen) {
    selectedBackground_->setHidden(!chosen);
    background_->setHidden(chosen);
  }

 protected:
  void layoutSubviews() override {
    TableViewCell::layoutSubviews();
    // The backgrounds are plain children of the cell, so they are resized here to follow it.
    background_->setFrame(bounds());
    selectedBackground_->setFrame(bounds());
  }

 private:
  static void showIcon(ImageView *view, const QString &source, bool named) {
    // Nothing of the former group's icon stays while this one loads.
    view->setImage(Image());
    view->setFrame(QRectF());
    view->setProperty(kSourceProperty, source);
    // Named images are shown at their own size and need no download.
    if (named) {
      const Image image = Image::named(source);
      view->setImage(image);
      view->setFrame(iconFrame(image.size()));
      return;
    }
    // An empty source leaves the view blank and zero-sized.
    if (source.isEmpty()) return;
    PictureFetcher::load(source, view, [view, source](const QImage &picture) {
      // The row may show another group by the time the download ends.
      if (view->property(kSourceProperty).toString() != source) return;
      // Server icons are drawn for two pixels a point.
      const Image image(picture, 2);
      // An 80 by 80 pixel picture becomes 40 by 40 points, framed by iconFrame.
      view->setImage(image);
      view->setFrame(iconFrame(image.size()));
    });
  }

  View *background_;
  ImageView *selectedBackground_;
  ImageView *icon_;
  ImageView *chosenIcon_;
  Label *name_;
};

}  // namespace

const QString &SearchTypeBar::historyGroupName() {
  static const QString name = QStringLiteral("历史搜索");
  return name;
}

bool SearchTypeBar::isHistoryGroup(const QVariantMap &group) {
  return group.value(QStringLiteral("groupName")).toString() == historyGroupName();
}

SearchTypeBar::SearchTypeBar(const QRectF &frame, QWidget *parent) : View(frame, parent) { initMainView(); }

void SearchTypeBar::initMainView() {
  tableView_ = new TableView(bounds(), TableViewStyle::Plain);
  tableView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  tableView_->setTag(kTableTag);
  tableView_->setScrollEnabled(false);
  // The header pushes the first row 20 points down; the zero-sized footer adds nothing after the
  // last row.
  tableView_->setTableHeaderView(new View(QRectF(0, 0, kWidth, 20)));
  tableView_->setTableFooterView(new View(QRectF()));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  addSubview(tableView_);
}

void SearchTypeBar::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  tableView_->setFrame(QRectF(QPointF(), frame().size()));
}

void SearchTypeBar::setSearchTypes(const QVariantList &searchTypes) {
  searchTypes_ = searchTypes;
  // Reloaded before selecting so that row 0 exists. An empty list is left with no choice, and
  // nothing is reported.
  tableView_->reloadData();
  if (searchTypes_.isEmpty()) return;
  const IndexPath first = IndexPath::indexPathForRow_inSection(0, 0);
  tableView_->selectRowAtIndexPath_animated_scrollPosition(first, true, TableViewScrollPosition::None);
  showChosenRow();
  report(0);
}

int SearchTypeBar::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(searchTypes_.size());
}

TableViewCell *SearchTypeBar::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                              const IndexPath &indexPath) {
  // Every cell this code makes under this identifier is a SearchTypeCell, which the cast relies
  // on.
  auto *cell = static_cast<SearchTypeCell *>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (cell == nullptr) cell = new SearchTypeCell();
  cell->setGroup(searchTypes_.value(indexPath.row()).toMap());
  // Set on every use, so a reused cell never keeps the chosen look of the row it showed before.
  cell->setChosen(tableView.indexPathForSelectedRow() == indexPath);
  return cell;
}

double SearchTypeBar::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                        const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

void SearchTypeBar::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  // The table has already moved its selection, so the rows are redrawn first, then the delegate
  // hears of the tap.
  showChosenRow();
  report(indexPath.row());
}

void SearchTypeBar::showChosenRow() {
  const std::optional<IndexPath> chosen = tableView_->indexPathForSelectedRow();
  for (TableViewCell *cell : tableView_->visibleCells()) {
    // Rows not in sight get their state when cellForRowAtIndexPath builds them.
    static_cast<SearchTypeCell *>(cell)->setChosen(tableView_->indexPathForCell(cell) == chosen);
  }
}

void SearchTypeBar::report(qint64 index) {
  // The delegate is held weakly; once it is gone, choices go unreported.
  if (SearchTypeBarDelegate *delegate = delegate_.get())
    delegate->searchTypeBar_didSelectAtIndex(*this, index);
}
