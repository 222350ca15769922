/*
 * Shows groups read from a bundled property list as table sections whose headers open and close
 * like an accordion. viewDidLoad reads the list into dataList_, one section per entry, and then
 * hands the table this object as data source and delegate. Each header comes from HeaderAccordion,
 * which keeps the headers it makes in sectionDict_ by section. A section has one row while its
 * header is open and none otherwise. Tapping a header toggles it through HeaderAccordion and
 * reloads each section the callback names.
 */
#include "orders/ChooseOrderVC.h"

#include "orders/OrderCell.h"
#include "orders/PropertyList.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "protocol/ReplyValues.h"
#include "tools/ScreenFrame.h"

namespace {
// A function-local static, so the folder starts as the resource prefix and setResourceFolder
// changes it for every later lookup.
QString &chooseOrderResourceFolder() {
  static QString folder = QStringLiteral(":/orders");
  return folder;
}
}  // namespace

ChooseOrderVC::ChooseOrderVC(QObject *parent) : ViewController(parent) {}

ChooseOrderVC::~ChooseOrderVC() = default;

QString ChooseOrderVC::resourceFolder() { return chooseOrderResourceFolder(); }

void ChooseOrderVC::setResourceFolder(const QString &folder) { chooseOrderResourceFolder() = folder; }

// Joins folder, name and type: name "friends" and type "plist" with the default folder give
// ":/orders/friends.plist".
QString ChooseOrderVC::pathForResource_ofType(const QString &name, const QString &type) {
  return resourceFolder() + QLatin1Char('/') + name + QLatin1Char('.') + type;
}

void ChooseOrderVC::loadView() {
  setView(newScreenRoot());
  // The list fills the screen below the status bar's strip.
  View *root = view();
  tableView_ = new TableView(QRectF(0, kStatusBarHeight, root->width(), root->height() - kStatusBarHeight),
                             TableViewStyle::Plain);
  tableView_->setBackgroundColor(Qt::white);
  root->addSubview(tableView_);
}

void ChooseOrderVC::viewDidLoad() {
  const QString path = pathForResource_ofType(QStringLiteral("friends"), QStringLiteral("plist"));
  const QVariant groups = PropertyList::read(path);
  // A missing or unreadable list leaves the table empty.
  if (!ReplyValues::isList(groups)) Log::info(QStringLiteral("ChooseOrderVC: no order groups in ") + path);
  // dataList_ is replaced rather than appended to, and the stored headers are cleared before the
  // data source is set, so no header from an earlier load answers for a new section.
  dataList_ = ReplyValues::mapEntriesIn(groups);
  tableView_->setSectionHeaderHeight(MyHeader::kHeight);
  sectionDict_.clear();
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  tableView_->reloadData();
}

int ChooseOrderVC::numberOfSectionsInTableView(TableView & /*tableView*/) {
  return static_cast<int>(dataList_.size());
}

int ChooseOrderVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int section) {
  // A section with no stored header yet gives a null header here, and so no rows, just as a closed
  // one does.
  const MyHeader *header = sectionDict_.value(section).data();
  return header != nullptr && header->isOpen() ? 1 : 0;
}

double ChooseOrderVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/, const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double ChooseOrderVC::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  return MyHeader::kHeight;
}

double ChooseOrderVC::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) { return 0; }

View *ChooseOrderVC::tableView_viewForHeaderInSection(TableView & /*tableView*/, int section) {
  // An out-of-range section or a group without a "group" key yields an empty QVariant, and the
  // header gets whatever text ReplyValues makes of it.
  const QVariant title = dataList_.value(section).toMap().value(QStringLiteral("group"));
  return HeaderAccordion::headerFor(sectionDict_, section, this, ReplyValues::textOf(title));
}

TableViewCell *ChooseOrderVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  const QString identifier = QString::fromLatin1(OrderCell::kReuseIdentifier);
  // qobject_cast turns a recycled cell of another class into null, so a new OrderCell is made
  // instead.
  auto *cell = qobject_cast<OrderCell *>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (cell == nullptr) cell = new OrderCell(TableViewCellStyle::Default, identifier);
  const QStringList values =
      ReplyValues::textsIn(dataList_.value(indexPath.section()).toMap().value(QStringLiteral("friends")));
  // A group with fewer than six values leaves the rest of the card empty.
  const QList<Label *> labels = cell->valueLabels();
  // Every label is written on each use, so a reused cell keeps no value from the group it showed
  // before.
  for (qsizetype at = 0; at < labels.size(); ++at) labels.at(at)->setText(values.value(at));
  return cell;
}

void ChooseOrderVC::myHeaderDidSelectedHeader(MyHeader &header) {
  // Each reload fades. Because tableView_ is a QPointer, the check skips the reload once the table
  // has been destroyed.
  HeaderAccordion::toggle(header, sectionDict_, [this](int section) {
    if (tableView_) tableView_->reloadSections_withRowAnimation({section}, TableViewRowAnimation::Fade);
  });
}
