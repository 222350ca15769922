/*
 * A base screen for choosing one text from a fixed list: when the view loads it adds a title bar
 * and a table that uses this screen as data source and delegate. Each cell compares its own text
 * with storedChoice to decide whether its tick shows. A tap stores the row's text through
 * storeChoice, reloads so the tick moves, and pops the screen. Subclasses supply only the rows and
 * the two storage methods.
 */
#include "orders/ChoiceListVC.h"

#include "orders/ChooseCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

namespace {
const QString kChoiceListCellId = QStringLiteral("ChooseCell");
}  // namespace

ChoiceListVC::ChoiceListVC(const QStringList &rows, QObject *parent) : PushedScreen(parent), array_(rows) {}

void ChoiceListVC::viewDidLoad() {
  PushedScreen::viewDidLoad();
  // The bar and table are built here, after the base class has set up the view.
  layoutsubViews();
}

void ChoiceListVC::layoutsubViews() {
  View *root = view();
  // At the bar's own frame, across the top; it carries no title.
  titleBar_ = new TitleBar(true, false, 0);
  titleBar_->setTarget(this);
  root->addSubview(titleBar_);

  // The table starts 64 down, below the title bar.
  mytable_ = new TableView(QRectF(0, 64, root->width(), root->height()), TableViewStyle::Plain);
  mytable_->setDataSource(this);
  mytable_->setDelegate(this);
  mytable_->setTableFooterView(new View(QRectF()));
  root->addSubview(mytable_);
}

int ChoiceListVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(array_.size());
}

double ChoiceListVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                       const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

TableViewCell *ChoiceListVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                             const IndexPath &indexPath) {
  // A dequeued cell that is not a ChooseCell casts to null and is replaced by a new one.
  auto *cell = qobject_cast<ChooseCell *>(tableView.dequeueReusableCellWithIdentifier(kChoiceListCellId));
  if (cell == nullptr) {
    cell = new ChooseCell(TableViewCellStyle::Default, kChoiceListCellId);
    // No selection highlight, so the tick is the only mark on a row.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  }
  const QString text = array_.value(indexPath.row());
  cell->style()->setText(text);
  const QString chosen = storedChoice();
  // With the choice "B" and rows "A" and "B", only "B" shows its tick; an empty choice ticks no
  // row, even an empty one.
  cell->SelectedimgView()->setHidden(chosen.isEmpty() || chosen != text);
  return cell;
}

void ChoiceListVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Indexes outside the list are ignored.
  if (indexPath.row() < 0 || indexPath.row() >= array_.size()) return;
  storeChoice(array_.at(indexPath.row()));
  // Reloaded before the pop, so the tick has moved while the screen slides away.
  tableView.reloadData();
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}
