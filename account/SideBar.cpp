/*
 * Builds a fixed-width side menu in three stacked parts: a header with the user icon and name, a
 * table of menu rows, and a footer with a logout button. The SideBar acts as both the table's data
 * source and its delegate. Rows come from dataSources_, and setDataSources reloads the table. A
 * row tap or a logout is passed to the SideBarDelegate, which is held weakly, so nothing is sent
 * once that delegate is gone. The header and footer are built around the table, and the footer is
 * placed from the frame height already set.
 */
#include "account/SideBar.h"

#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIImage+MQT.h"

namespace {

const QString kMenuCellId = QStringLiteral("Cell");
const QColor kMenuOrange(255, 127, 0);

}  // namespace

SideBar::SideBar(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#2f2f31")));
  buildHeader();

  // The table fills the space between header and footer. For a 600-high frame it is 600 - 64 - 50
  // = 486 high, starting at y 64.
  const double height = frame.height();
  menuTable_ = new TableView(QRectF(0, kHeaderHeight, kWidth, height - kHeaderHeight - kFooterHeight),
                             TableViewStyle::Plain);
  menuTable_->setBackgroundColor(Qt::transparent);
  menuTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  // The menu does not scroll, so any rows past the visible height are not reachable.
  menuTable_->setScrollEnabled(false);
  menuTable_->setDataSource(this);
  menuTable_->setDelegate(this);
  addSubview(menuTable_);

  buildFooter();
}

SideBar::~SideBar() = default;

void SideBar::buildHeader() {
  auto *header = new View(QRectF(0, 0, kWidth, kHeaderHeight));
  header->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#212123")));
  addSubview(header);

  icon_ = new ImageView(QRectF(10, 8, 50, 50));
  icon_->setImage(Image::named(QStringLiteral("userIcon")));
  icon_->setCornerRadius(25);
  header->addSubview(icon_);

  userName_ = new Label(QRectF(70, 15, 100, 30));
  userName_->setFont(Font::systemFont(15));
  userName_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#ffffff")));
  userName_->setBackgroundColor(Qt::transparent);
  // This is the default name shown until setCustomName or userLogout replaces it.
  userName_->setText(QStringLiteral("叮当猫"));
  header->addSubview(userName_);
}

void SideBar::buildFooter() {
  const double height = frame().height();
  // The footer sits flush with the bottom edge, so it relies on frame() already holding the size
  // passed to the constructor.
  auto *footer = new View(QRectF(0, height - kFooterHeight, kWidth, kFooterHeight));
  footer->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#353535")));
  addSubview(footer);

  logoutButton_ = new Button(QRectF(20, 10, 220, 30));
  logoutButton_->setTitle(QStringLiteral("退出登录"));
  logoutButton_->setTitleColor(kMenuOrange);
  logoutButton_->setImage(MQT::resizedImage(QStringLiteral("exit")));
  // The connection uses `this` as its context, so it is dropped together with the SideBar.
  connect(logoutButton_, &Button::touchUpInside, this, [this] { userLogout(logoutButton_); });
  footer->addSubview(logoutButton_);
}

void SideBar::setDataSources(const QVariantList &rows) {
  dataSources_ = rows;
  menuTable_->reloadData();
}

void SideBar::setCustomName(const QString &name) {
  customName_ = name;
  // userName_ is a QPointer, so it is null if the label was destroyed, and only customName_ is
  // kept.
  if (userName_) userName_->setText(name);
}

void SideBar::userLogout(Button * /*sender*/) {
  bussineDataService::sharedDataService().setHasLogIn(false);
  UserDefaults &defaults = UserDefaults::standard();
  defaults.setObject(QString(), QStringLiteral("UserName"));
  defaults.setObject(QString(), QStringLiteral("userId"));
  Keychain::writeItem(QStringLiteral("PassWord"), QString());
  // synchronize runs after all three writes, so the cleared name and id are flushed together.
  defaults.synchronize();
  if (userName_) userName_->setText(QStringLiteral("用户未登录"));
  // The local state is reset before the owner hears of it, so the owner already sees a signed-out
  // state.
  if (SideBarDelegate *owner = delegate()) owner->userDidLogout();
}

int SideBar::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

TableViewCell *SideBar::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Decoration is only added to newly made cells. A reused cell keeps its bottom line and orange
  // selection bar, and only its text is reset below.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kMenuCellId);
  if (cell == nullptr) {
    const double width = tableView.frame().width();
    const double height = tableView.rowHeight();
    cell = new TableViewCell(TableViewCellStyle::Default, kMenuCellId);
    cell->setBackgroundColor(Qt::transparent);
    cell->textLabel()->setTextColor(Qt::white);
    cell->textLabel()->setFont(Font::systemFont(15));

    // The line is one point tall and sits on the row's last point, height - 1. Its width and
    // height are taken from the table when the cell is first made.
    auto *line = new ImageView(QRectF(0, height - 1, width, 1));
    line->setImage(Image::named(QStringLiteral("ios_sidebar_bg_line")));
    cell->contentView()->addSubview(line);

    auto *selected = new View(QRectF(0, 0, width, height));
    selected->setBackgroundColor(QColor(47, 46, 49));
    // This gives a two-point orange bar on the left edge, seen only while the row is selected.
    auto *bar = new View(QRectF(0, 0, 2, height));
    bar->setBackgroundColor(kMenuOrange);
    selected->addSubview(bar);
    cell->setSelectedBackgroundView(selected);
  }
  // A row that is not a map has no text.
  const QVariant row = dataSources_.value(indexPath.row());
  // An index past the list makes value() return an invalid variant, which is then treated like any
  // other non-map row.
  const QVariantMap entry = ReplyValues::isMap(row) ? row.toMap() : QVariantMap();
  cell->textLabel()->setText(ReplyValues::textOf(entry.value(QStringLiteral("menuName"))));
  return cell;
}

void SideBar::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  // The row index is widened to qint64 for the delegate. The section is not passed on.
  if (SideBarDelegate *owner = delegate()) owner->sideBar_didSelectAtIndex(*this, indexPath.row());
}
