/*
 * Lists brand names in a plain table, one row per entry, and reports which row was tapped. The bar
 * is its own table's data source and delegate. setBrands stores the list and reloads the table,
 * and the table then asks for the row count and for each cell. A tap clears the selection and, if
 * the weakly held delegate still exists, passes on the row index.
 */
#include "catalog/BrandChooseBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {
const QString kCellIdentifier = QStringLiteral("BrandCell");
}  // namespace

BrandChooseBar::BrandChooseBar(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  initMainContentView();
}

void BrandChooseBar::initMainContentView() {
  tableView_ = new TableView(bounds(), TableViewStyle::Plain);
  tableView_->setBorderWidth(0.3);
  tableView_->setBorderColor(UIColorWithString::colorWithHexString(QStringLiteral("#eeeeee")));
  // An empty footer: no separator lines under the last category.
  tableView_->setTableFooterView(new View(QRectF()));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  addSubview(tableView_);
}

void BrandChooseBar::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  // The table was built with the bounds at construction, so each resize stretches it to fill the
  // bar again.
  tableView_->setFrame(QRectF(QPointF(), frame().size()));
}

void BrandChooseBar::setBrands(const QVariantList &brands) {
  brands_ = brands;
  tableView_->reloadData();
}

int BrandChooseBar::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(brands_.size());
}

TableViewCell *BrandChooseBar::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                               const IndexPath &indexPath) {
  // All cells share one identifier, so a reused cell keeps the 13-point font it was given when
  // created. Only its text is set again here.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
    cell->textLabel()->setFont(Font::systemFont(13));
  }
  // QList::value gives an invalid QVariant for a row out of range, and an entry that is not a map
  // gives an empty map. Either way the row shows blank text instead of failing.
  const QVariantMap brand = brands_.value(indexPath.row()).toMap();
  cell->textLabel()->setText(brand.value(QStringLiteral("name")).toString());
  return cell;
}

void BrandChooseBar::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (BrandChooseBarDelegate *delegate = delegate_.get()) {
    delegate->brandChooseBar_didSelectedRowAtIndex(*this, indexPath.row());
  }
}
