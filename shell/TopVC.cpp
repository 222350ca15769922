/*
 * Builds a screen-sized gray root with an 85-point list at its right edge over a background
 * picture, then lays FirstVC's own navigation stack over the whole view with a shadow strip just
 * past its right edge. FirstVC holds this controller as its delegate and tab delegate. ShowList
 * slides the page and the shadow left by the list's width to uncover the list, or back again, and
 * blocks touches on the page while the list is out. SetTab replaces the rows, and each row shows a
 * name with either a bundled picture or one fetched from its "ptPath".
 */
#include "shell/TopVC.h"

#include <QRegularExpression>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "shell/FirstVC.h"
#include "shell/NdUncaughtExceptionHandler.h"

namespace {

// Shared by dequeue and creation, so a reused cell already carries the icon and label tagged
// kIconTag and kNameTag.
const QString kTopVCCellId = QStringLiteral("TopVCRow");
// Row pictures are fitted into this many pixels (twice the icon's points).
const QSizeF kTopVCIconBox(75, 76);

}  // namespace

TopVC::TopVC(QObject *parent) : ViewController(parent) {}

bool TopVC::isOwnPictureName(const QString &name) {
  // A plain picture name of the application's resources: no folders, no
  // addresses, no way out of the pictures.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_\\-@]+(\\.png)?$"));
  return plain.match(name).hasMatch();
}

void TopVC::loadView() {
  // The root fills the window's screen size, and its gray shows wherever the backdrop, list and
  // page leave gaps.
  auto *root = new View(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())));
  root->setBackgroundColor(Qt::gray);
  setView(root);
}

void TopVC::viewDidLoad() {
  ViewController::viewDidLoad();
  View *root = view();
  const double width = root->width();
  const double height = root->height();
  // The list hugs the right edge: on a view 320 wide it spans x 235 to 320 at full height. The
  // backdrop picture gets the same frame.
  const QRectF listFrame(width - kListWidth, 0, kListWidth, height);
  auto *backdrop = new ImageView(listFrame);
  backdrop->setImage(Image::named(QStringLiteral("biejin.png")));
  root->addSubview(backdrop);
  // The table is transparent so the backdrop picture shows through it.
  Firtab_ = new TableView(listFrame, TableViewStyle::Plain);
  Firtab_->setBackgroundColor(Qt::transparent);
  Firtab_->setSeparatorStyle(TableViewSeparatorStyle::None);
  Firtab_->setDataSource(this);
  Firtab_->setDelegate(this);
  root->addSubview(Firtab_);

  // FirstVC gets this controller as both delegates, which is how ShowList and SetTab reach it.
  FirV_ = new FirstVC();
  FirV_->setDelegate(this);
  FirV_->setTabDelegate(this);
  FirNav_ = new NavigationController(FirV_);
  NavigationBar *bar = FirNav_->navigationBar();
  bar->setBackgroundImage(Image::named(QStringLiteral("top.png")));
  bar->setTitleColor(Qt::white);
  bar->setTitleFont(Font::boldSystemFont(20));
  FirNav_->setNavigationBarHidden(false);
  adoptChild(FirNav_);
  FirNav_->view();  // laid over the list (installChildView)

  // The shadow starts at x = width, just right of the page, which fills 0 to width. While the list
  // is open it follows the page to width - 85, over the list's left edge.
  shadow_ = new ImageView(QRectF(width, 0, kShadowWidth, height));
  shadow_->setImage(Image::named(QStringLiteral("yinyin.png")));
  root->addSubview(shadow_);
}

// The page's stack is the only child reported visible, even while the list is open.
ViewController *TopVC::visibleChild() const { return FirNav_; }

// Only FirNav_ is embedded. It fills the root and is raised above the backdrop and list, so it
// hides them until ShowList moves it.
void TopVC::installChildView(ViewController *child) {
  if (child != FirNav_) return;
  embedChildView(child, true);
  child->view()->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
  child->view()->raise();
}

void TopVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Any outer stack's bar is hidden, since FirNav_ shows a bar of its own.
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  NdUncaughtExceptionHandler::setDefaultHandler();
}

// An early return leaves listOpen_ untouched, so the flag stays in step with where the page
// actually sits.
void TopVC::ShowList() {
  if (!FirNav_) return;
  listOpen_ = !listOpen_;
  View *page = FirNav_->view();
  // The page takes no touches while the list is out; a tap on the list shuts it.
  if (FirV_ && FirV_->isViewLoaded()) FirV_->view()->setUserInteractionEnabled(!listOpen_);
  // Open moves the page to x = -85, baring the list; shut moves it back to x = 0.
  const double x = listOpen_ ? -kListWidth : 0;
  // The shadow is captured guarded, so an animation running after it is gone skips it; the page is
  // captured as a plain pointer.
  QPointer<ImageView> shadow = shadow_;
  View::animateWithDuration_animations(kSlideSeconds, [page, shadow, x] {
    page->setFrame(QRectF(QPointF(x, 0), page->frame().size()));
    if (shadow) shadow->setFrame(QRectF(QPointF(x + page->frame().width(), 0), shadow->frame().size()));
  });
}

void TopVC::SetTab(const QVariantList &rows) {
  // The rows are replaced wholesale. The reload only happens once the table exists, so rows set
  // before viewDidLoad show on the table's first load.
  TabArr_ = rows;
  if (Firtab_) Firtab_->reloadData();
}

// A single section is assumed; the section argument is ignored.
int TopVC::tableView_numberOfRowsInSection(TableView &, int) { return static_cast<int>(TabArr_.size()); }

double TopVC::tableView_heightForRowAtIndexPath(TableView &, const IndexPath &) { return kRowHeight; }

TableViewCell *TopVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kTopVCCellId);
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kTopVCCellId);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    // The 37.5-point icon sits centered in the 85-point row: (85 - 37.5) / 2 = 23.75.
    auto *icon = new ImageView(QRectF(23.75, 26, 37.5, 38));
    icon->setTag(kIconTag);
    cell->contentView()->addSubview(icon);
    // The name spans the full list width, starting at y 64, where the icon ends (26 + 38).
    auto *name = new Label(QRectF(0, 64, kListWidth, 20));
    name->setTag(kNameTag);
    name->setTextColor(Qt::white);
    name->setFont(Font::systemFont(13));
    name->setTextAlignment(Qt::AlignCenter);
    name->setBackgroundColor(Qt::transparent);
    cell->contentView()->addSubview(name);
  }
  // value() gives an empty variant for a row out of range, so such a row shows a blank name and no
  // picture.
  const QVariantMap row = TabArr_.value(indexPath.row()).toMap();
  auto *icon = qobject_cast<ImageView *>(cell->contentView()->viewWithTag(kIconTag));
  auto *name = qobject_cast<Label *>(cell->contentView()->viewWithTag(kNameTag));
  if (name != nullptr) name->setText(ReplyValues::textOf(row.value(QStringLiteral("name"))));
  if (icon != nullptr) {
    // The picture and its address property are cleared first, so a reused cell keeps nothing from
    // its previous row.
    icon->setImage(Image());
    icon->setProperty(FirstVC::kPictureAddressProperty, QVariant());
    const QString own = ReplyValues::textOf(row.value(QStringLiteral("ImageName")));
    // A non-empty "ImageName" wins over "ptPath". When it fails isOwnPictureName the row shows no
    // picture, with no fallback to the download.
    if (!own.isEmpty()) {
      if (isOwnPictureName(own)) icon->setImage(Image::named(own));
    } else {
      FirstVC::loadPicture(icon, ReplyValues::textOf(row.value(QStringLiteral("ptPath"))), kTopVCIconBox, icon);
    }
  }
  return cell;
}

void TopVC::tableView_didSelectRowAtIndexPath(TableView &, const IndexPath &) {
  // A row only shuts the list.
  ShowList();
}
