/*
 * Drives a product list screen. viewDidLoad builds the request parameters from the screen's params
 * and sends page one; each successful reply is appended to productsList_, and pageIndex then moves
 * on for the load-more footer. Sort tabs, search and category choices change webRequestDict_ and
 * start again from page one. The table shows the list either two products per row with
 * ProductGridCell or one per row with ProductCell, as the layout button switches. A category bar,
 * created when a reply first brings a type list, slides in from the right by tap or pan, and grid
 * pictures are fetched with a per-position record kept in UserDefaults.
 */
#include "catalog/ProductsListVC.h"

#include "catalog/ProductListRequest.h"
#include "catalog/ProductModule.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transform.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductsMessage.h"
#include "shell/AppDelegate.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/ServerPicture.h"
#include "tools/TitleBar.h"

namespace {

constexpr double kSortBarHeight = 44;
constexpr double kLayoutButtonWidth = 40;
constexpr double kRowHeight = 95;
// Each layout has its own reuse identifier, so a dequeued cell is of the kind its cast expects.
const char *const kGridCellId = "CustomCell_td";
const char *const kRowCellId = "CustomCell_tr";

// The system's orange and black of the sort tabs' titles.
const QColor kTabOrange(255, 128, 0);
const QColor kTabBlack(Qt::black);

// Any other number, including the 0 that a missing moduleId gives, gets the generic list title.
QString titleForModule(int moduleId) {
  switch (moduleId) {
    case ProductModule::kContractPhone:
      return QStringLiteral("办合约");
    case ProductModule::kNumberCard:
      return QStringLiteral("选号卡");
    case ProductModule::kPhone:
      return QStringLiteral("购手机");
    case ProductModule::kAccessory:
      return QStringLiteral("买配件");
    case ProductModule::kBroadband:
      return QStringLiteral("装宽带");
    default:
      return QStringLiteral("商品列表");
  }
}

QString sideWord(ProductGridCell::Side side) {
  return side == ProductGridCell::Side::Left ? QStringLiteral("Left") : QStringLiteral("Right");
}

}  // namespace

ProductsListVC::ProductsListVC(QObject *parent) : PushedScreen(parent) {}

ProductsListVC::~ProductsListVC() = default;

// ---- view ----

void ProductsListVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QString(), true, true, 1);
  titleBar_->setTag(kTitleBarTag);

  // The table starts under the title bar and the sort bar and fills the rest of the screen.
  productsTable_ = new TableView(
      QRectF(0, kTitleBarBottom + kSortBarHeight, width, height - kTitleBarBottom - kSortBarHeight),
      TableViewStyle::Plain);
  productsTable_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  productsTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  productsTable_->setDataSource(this);
  productsTable_->setDelegate(this);
  root->addSubview(productsTable_);
  // Pulling at the end sends the same parameters again; by then appendPage has already moved
  // pageIndex to the next page.
  footer_ = RefreshFooter::attach(productsTable_, this, [this] { getNextPage(); });

  const Image empty = Image::named(QStringLiteral("has_no_content"));
  const QRectF list = productsTable_->frame();
  // The empty-list picture is centred on the table's frame at the image's own size, and it is
  // shown only while the list is empty.
  noContentImageView_ = new ImageView(QRectF(list.center().x() - empty.size().width() / 2,
                                             list.center().y() - empty.size().height() / 2,
                                             empty.size().width(), empty.size().height()));
  noContentImageView_->setImage(empty);
  noContentImageView_->setHidden(true);
  root->addSubview(noContentImageView_);

  buildSortBar(width);

  topButton_ = new Button(QRectF(width - 59, height - 50, 34, 34));
  topButton_->setImage(Image::named(QStringLiteral("btn_list_top_n")));
  topButton_->setImage(Image::named(QStringLiteral("btn_list_top_p")), Button::Highlighted);
  connect(topButton_, &Button::touchUpInside, this, &ProductsListVC::scrollToTop);
  root->addSubview(topButton_);
}

void ProductsListVC::buildSortBar(double width) {
  auto *bar = new View(QRectF(0, kTitleBarBottom, width, kSortBarHeight));
  bar->setBackgroundColor(Qt::white);
  view()->addSubview(bar);

  // The four tab slots share the width left of the layout button equally. For a 375-wide screen q
  // is 83.75 and the tabs start at 0, 83.75, 167.5 and 251.25; the first three are 1 narrower so
  // that a 1-wide separator fits at each slot's end.
  const double q = (width - kLayoutButtonWidth) / 4;
  struct Tab {
    const char *title;
    double width;
    void (ProductsListVC::*action)(Button *);
  };
  // The order of this array becomes the order of btnList_. sortTapped indexes btnList_ with
  // kTimeTab to kSalesTab, and the title colour check compares the index with kTimeTab, so the
  // order must agree with those values.
  const Tab tabs[] = {{"按时间", q - 1, &ProductsListVC::timeByCount},
                      {"按价格", q - 1, &ProductsListVC::sortByPrice},
                      {"按销量", q - 1, &ProductsListVC::sortBySailCount},
                      {"按分类", q, &ProductsListVC::sortByType}};
  for (int i = 0; i < 4; ++i) {
    auto *tab = new Button(QRectF(i * q, 0, tabs[i].width, kSortBarHeight));
    tab->setTitle(QString::fromUtf8(tabs[i].title));
    tab->setTitleFont(Font::systemFont(12));
    tab->setTitleColor(i == kTimeTab ? kTabOrange : kTabBlack);
    const auto action = tabs[i].action;
    // Each tab calls its own action with the tab itself as the argument, which lets sortByType
    // recolour its sender.
    connect(tab, &Button::touchUpInside, this, [this, tab, action] { (this->*action)(tab); });
    bar->addSubview(tab);
    btnList_.append(tab);

    auto *separator = new ImageView(QRectF((i + 1) * q, 4, 1, 36));
    separator->setImage(Image::named(QStringLiteral("sifeBar_line_s")));
    bar->addSubview(separator);
  }

  layoutButton_ = new Button(QRectF(4 * q + 1, 0, kLayoutButtonWidth, kSortBarHeight));
  layoutButton_->setImage(Image::named(QStringLiteral("icon_list_tr")));
  layoutButton_->setImage(Image::named(QStringLiteral("icon_list_td")), Button::Selected);
  layoutButton_->setImage(Image::named(QStringLiteral("icon_list_td")),
                          Button::Selected | Button::Highlighted);
  // The layout button starts selected to match the grid layout that viewDidLoad sets; changeLayout
  // keeps the two in step.
  layoutButton_->setSelected(true);
  connect(layoutButton_, &Button::touchUpInside, this, [this] { changeLayout(layoutButton_); });
  bar->addSubview(layoutButton_);
}

void ProductsListVC::viewDidLoad() {
  // The time tab starts selected, which matches its orange title and the initial sortType.
  isTdLayout_ = true;
  sortSelected_[kTimeTab] = true;
  sortSelected_[kPriceTab] = false;
  sortSelected_[kSalesTab] = false;
  sideBarShowing_ = false;
  currentTranslate_ = 0;

  NdUncaughtExceptionHandler::setDefaultHandler();
  UserDefaults &defaults = UserDefaults::standard();
  // Each list page starts with an empty record of started picture downloads, so entries left from
  // an earlier page never stop this page from fetching.
  defaults.setObject(QStringList(), QString::fromLatin1(kNowLoadKey));
  defaults.synchronize();

  const QVariant module = params_.value(QStringLiteral("moduleId"));
  // A missing or null moduleId, or text that is not a number, gives 0.
  moduleId_ = ReplyValues::isNothing(module) ? 0 : module.toString().toInt();
  titleBar_->setTitle(titleForModule(moduleId_));

  currentPage_ = 1;
  const QVariant searchKey = params_.value(QStringLiteral("searchKey"));
  const QVariant developId = params_.value(QStringLiteral("developId"));
  // A missing moduleId or developId is sent as null, while a missing searchKey is sent as empty
  // text; the whole params map also goes along under expand.params. The sortType "6" is the value
  // that selecting the time tab sends.
  webRequestDict_ = {
      {QStringLiteral("expand"), QVariantMap{{QStringLiteral("params"), params_}}},
      {QStringLiteral("filter"), QString()},
      {QStringLiteral("searchKey"), ReplyValues::isNothing(searchKey) ? QString() : searchKey.toString()},
      {QStringLiteral("phoneBrand"), QString()},
      {QStringLiteral("moduleId"),
       params_.contains(QStringLiteral("moduleId")) ? module : QVariant::fromValue(nullptr)},
      {QStringLiteral("developerId"),
       params_.contains(QStringLiteral("developId")) ? developId : QVariant::fromValue(nullptr)},
      {QStringLiteral("requestType"), QStringLiteral("initSearch")},
      {QStringLiteral("sortType"), QStringLiteral("6")},
      {QStringLiteral("pageIndex"), QStringLiteral("1")},
      {QStringLiteral("pageCount"), QStringLiteral("20")},
      {QStringLiteral("needType"), QStringLiteral("1")},
      {QStringLiteral("speciseId"), QString()},
  };
  sendWebRequest();
}

void ProductsListVC::viewWillAppear(bool animated) {
  Q_UNUSED(animated);
  // Each time the screen appears the category bar is closed, and sideBarShowing_ and
  // currentTranslate_ are reset when the animation ends, even before the bar exists.
  moveAnimationWithDirection_duration(0, kMoveAnimationDuration);
  keepClearOfTabBar();
}

void ProductsListVC::keepClearOfTabBar() {
  // Pushed with the tab bar left showing, the list's end and the back-to-top
  // button would lie under the bar: the last products, the load-more line and
  // the button stay above it.
  if (clearOfTabBar_ || tabBarController() == nullptr || hidesBottomBarWhenPushed()) return;
  clearOfTabBar_ = true;
  EdgeInsets inset = productsTable_->contentInset();
  inset.bottom += kTabBarHeight;
  productsTable_->setContentInset(inset);
  topButton_->setFrame(topButton_->frame().translated(0, -kTabBarHeight));
}

// ---- requests ----

void ProductsListVC::sendWebRequest() { ProductListRequest::send(this, webRequestDict_, footer_); }

void ProductsListVC::getNextPage() { sendWebRequest(); }

void ProductsListVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Replies to other requests, or with any error code other than "0000", are left alone. The page
  // is read from the dispatcher's rspInfo, not from result.
  if (result.value(QStringLiteral("bussineCode")).toString() != ProductsMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) return;

  appendPage(bussineDataService::sharedDataService().rspInfo().toMap());
}

void ProductsListVC::appendPage(const QVariantMap &reply) {
  const QList<QVariantMap> entries = ReplyValues::mapsIn(reply.value(QStringLiteral("dataList")));
  // An empty page keeps pageIndex where it is, so the next pull asks for the same page again.
  if (entries.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有更多商品了"));
  } else {
    for (const QVariantMap &entry : entries) productsList_.append(ProductModel::fromReply(entry));
    productsTable_->reloadData();

    const QVariant productType = reply.value(QStringLiteral("productType"));
    // typeList_ is replaced with each page's types; an empty type list leaves the bar, if there is
    // one, with the brands it already had.
    const QVariant types = productType.toMap().value(QStringLiteral("typeList"));
    typeList_.clear();
    for (const QVariantMap &type : ReplyValues::mapsIn(types)) typeList_.append(type);
    if (!typeList_.isEmpty()) {
      if (brandBar_ == nullptr) initBrandChooseView();
      brandBar_->setBrands(typeList_);
    }

    // The counter and the request move on together: after page 1 arrives, currentPage_ is 2 and
    // pageIndex is "2".
    ++currentPage_;
    webRequestDict_.insert(QStringLiteral("pageIndex"), QString::number(currentPage_));
  }
  // This runs for both outcomes, so an empty first page shows the empty-list picture.
  showEmptyPicture();
  endFooterLoading();
}

void ProductsListVC::requestFailed(const QVariantMap &result) {
  ProductListRequest::showFailure(result, footer_);
}

// A timeout or link error only stops the footer; no note is shown.
void ProductsListVC::cancelTimeOutAndLinkError() { endFooterLoading(); }

void ProductsListVC::ShowProgressHUDwithMessage(const QString &text) { ProductListRequest::showNote(text); }

void ProductsListVC::showEmptyPicture() {
  if (noContentImageView_) noContentImageView_->setHidden(!productsList_.isEmpty());
}

void ProductsListVC::endFooterLoading() { ProductListRequest::endLoading(footer_); }

// ---- queries ----

void ProductsListVC::resetToFirstPage() {
  // Counter, request index, list and table are reset together, because appendPage counts on
  // currentPage_ matching pageIndex.
  currentPage_ = 1;
  webRequestDict_.insert(QStringLiteral("pageIndex"), QStringLiteral("1"));
  productsList_.clear();
  productsTable_->reloadData();
}

void ProductsListVC::startNewQuery() {
  resetToFirstPage();
  sendWebRequest();
}

void ProductsListVC::sortTapped(SortTab tab, const QString &whenSet, const QString &whenClear) {
  // Tapping the selected tab unselects it and sends whenSet; tapping another tab clears every
  // flag, selects that tab and sends whenClear. From the start, a time tap gives "5" and a second
  // time tap gives "6"; a price tap gives "3", and tapping price again gives "4".
  bool &flag = sortSelected_[tab];
  if (flag) {
    flag = false;
    webRequestDict_.insert(QStringLiteral("sortType"), whenSet);
  } else {
    for (bool &other : sortSelected_) other = false;
    flag = true;
    webRequestDict_.insert(QStringLiteral("sortType"), whenClear);
  }
  // The tapped tab turns orange and the other two turn black, whichever way its flag went; the
  // category tab's colour is not touched.
  for (int i = kTimeTab; i <= kSalesTab; ++i) btnList_[i]->setTitleColor(i == tab ? kTabOrange : kTabBlack);
  startNewQuery();
}

void ProductsListVC::timeByCount(Button *) { sortTapped(kTimeTab, QStringLiteral("5"), QStringLiteral("6")); }

void ProductsListVC::sortByPrice(Button *) {
  sortTapped(kPriceTab, QStringLiteral("4"), QStringLiteral("3"));
}

void ProductsListVC::sortBySailCount(Button *) {
  sortTapped(kSalesTab, QStringLiteral("1"), QStringLiteral("2"));
}

void ProductsListVC::searchAction(const QString &text) {
  // A null text is sent as empty text, so searchKey always stays a string.
  webRequestDict_.insert(QStringLiteral("searchKey"), text.isNull() ? QString(QStringLiteral("")) : text);
  startNewQuery();
}

// ---- category bar ----

void ProductsListVC::sortByType(Button *sender) {
  // Whether to open or close is decided from sideBarShowing_ as it stands now; that flag changes
  // only when the slide's animation completes.
  const bool open = !sideBarShowing_;
  if (sender != nullptr) sender->setTitleColor(open ? kTabOrange : kTabBlack);
  moveAnimationWithDirection_duration(open ? 1 : 0, kMoveAnimationDuration);
}

void ProductsListVC::initBrandChooseView() {
  // The bar is built once. It waits off screen at the right edge (x equals the screen width),
  // reaching from the title bar down to 44 above the bottom, and the pan recognizer on the whole
  // view is added with it.
  if (brandBar_ != nullptr) return;
  const double width = AppDelegate::sharePhoneWidth();
  const double top = kTitleBarBottom;
  brandBar_ = new BrandChooseBar(QRectF(width, top, kBarWidth, AppDelegate::sharePhoneHeight() - top - 44));
  brandBar_->setDelegate(this);
  view()->addSubview(brandBar_);
  view()->addGestureRecognizer(new PanGestureRecognizer(
      [this](GestureRecognizer &pan) { handelPan(static_cast<PanGestureRecognizer &>(pan)); }, this));
}

void ProductsListVC::moveAnimationWithDirection_duration(int direction, double seconds) {
  // Only 0 (close) and 1 (open) are accepted. The closures hold QPointers because the bar or the
  // screen may be gone when the animation runs or ends. Afterwards currentTranslate_ holds where
  // the bar rests: kContentOffset when open and 0 when closed.
  if (direction != 0 && direction != 1) return;
  QPointer<BrandChooseBar> bar = brandBar_;
  QPointer<ProductsListVC> self = this;
  View::animateWithDuration_animations_completion(
      seconds,
      [bar, direction] {
        if (bar)
          bar->setTransform(direction == 1 ? Transform::makeTranslation(kContentOffset, 0) : Transform());
      },
      [self, bar, direction](bool) {
        if (!self) return;
        self->sideBarShowing_ = direction != 0;
        self->currentTranslate_ = bar ? bar->transform().tx() : 0;
      });
}

void ProductsListVC::handelPan(PanGestureRecognizer &pan) {
  if (brandBar_ == nullptr) return;
  switch (pan.state()) {
    case GestureRecognizer::State::Changed: {
      // The drag is measured from where the bar rested when the pan began, and it moves the bar
      // only while the result is strictly between the open offset and 0, so the bar never passes
      // either end.
      const double t = pan.translationInView(view()).x() + currentTranslate_;
      if (t > kContentOffset && t < 0) brandBar_->setTransform(Transform::makeTranslation(t, 0));
      break;
    }
    case GestureRecognizer::State::Ended: {
      currentTranslate_ = brandBar_->transform().tx();
      // On release, a bar left past kContentMinOffset toward open is opened fully, one short of it
      // is closed, and one exactly on it returns to its former state.
      if (currentTranslate_ < kContentMinOffset) {
        moveAnimationWithDirection_duration(1, kMoveAnimationDuration);
      } else if (currentTranslate_ > kContentMinOffset) {
        moveAnimationWithDirection_duration(0, kMoveAnimationDuration);
      } else {
        moveAnimationWithDirection_duration(sideBarShowing_ ? 1 : 0, kMoveAnimationDuration);
      }
      break;
    }
    default:
      break;
  }
}

void ProductsListVC::brandChooseBar_didSelectedRowAtIndex(BrandChooseBar &bar, qint64 row) {
  // The bar closes even when the row is out of range and no query is sent.
  moveAnimationWithDirection_duration(0, kMoveAnimationDuration);
  const QVariantList &brands = bar.brands();
  if (row < 0 || row >= brands.size()) return;
  // The unfiltered list (0) and the two phone modules filter by phoneBrand, and the others by
  // speciseId; the key not chosen keeps whatever value it had.
  const bool byBrand =
      moduleId_ == 0 || moduleId_ == ProductModule::kContractPhone || moduleId_ == ProductModule::kPhone;
  // A category without an id narrows nothing: it counts as "all".
  const QVariant id = brands.at(row).toMap().value(QStringLiteral("id"));
  webRequestDict_.insert(byBrand ? QStringLiteral("phoneBrand") : QStringLiteral("speciseId"),
                         ReplyValues::isNothing(id) ? QString(QStringLiteral("")) : id.toString());
  startNewQuery();
}

// ---- title bar ----

void ProductsListVC::scrollToTop() { productsTable_->scrollRectToVisible_animated(QRectF(0, 0, 1, 1), true); }

// ---- layouts ----

void ProductsListVC::changeLayout(Button *sender) {
  // The table reloads because both the row count and the cell kind change: 5 products give 3 grid
  // rows but 5 plain rows.
  isTdLayout_ = !isTdLayout_;
  if (sender != nullptr) sender->setSelected(isTdLayout_);
  productsTable_->reloadData();
}

int ProductsListVC::tableView_numberOfRowsInSection(TableView &, int) {
  const int count = static_cast<int>(productsList_.size());
  return isTdLayout_ ? (count + 1) / 2 : count;
}

double ProductsListVC::tableView_heightForRowAtIndexPath(TableView &, const IndexPath &) {
  return isTdLayout_ ? ProductGridCell::kRowHeight : kRowHeight;
}

TableViewCell *ProductsListVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                               const IndexPath &indexPath) {
  const int row = indexPath.row();
  if (isTdLayout_) return gridCellForRow(tableView, row);
  auto *cell = static_cast<ProductCell *>(
      tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kRowCellId)));
  if (cell == nullptr) cell = new ProductCell(QString::fromLatin1(kRowCellId));
  cell->setProduct(productsList_.at(row));
  return cell;
}

ProductGridCell *ProductsListVC::gridCellForRow(TableView &tableView, int row) {
  auto *cell = static_cast<ProductGridCell *>(
      tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kGridCellId)));
  // onCardTapped is set only when the cell is made. It holds a QPointer, so a tap after the screen
  // is gone does nothing.
  if (cell == nullptr) {
    cell = new ProductGridCell(QString::fromLatin1(kGridCellId), AppDelegate::sharePhoneWidth());
    QPointer<ProductsListVC> self = this;
    cell->onCardTapped = [self](const QString &link) {
      if (self) self->openLink(link);
    };
  }
  fillCard(*cell, ProductGridCell::Side::Left, 2 * row);
  // A reused cell may come from the last row of an odd list, with its right card still hidden.
  cell->setRightHidden(false);
  const int count = static_cast<int>(productsList_.size());
  // Only the last row of an odd list lacks a right product: with 5 products, row 2 shows product 4
  // alone, since 5 / 2 is 2.
  if (count % 2 == 1 && row == count / 2) {
    cell->setRightHidden(true);
  } else {
    fillCard(*cell, ProductGridCell::Side::Right, 2 * row + 1);
  }
  return cell;
}

void ProductsListVC::fillCard(ProductGridCell &cell, ProductGridCell::Side side, int index) {
  cell.showProduct(side, productsList_.at(index));
  showGridPicture(cell, side, index);
}

void ProductsListVC::showGridPicture(ProductGridCell &cell, ProductGridCell::Side side, int index) {
  const QString address = productsList_.at(index).imgURL;
  // A product without a picture address keeps the placeholder that showProduct put in.
  if (address.isEmpty()) return;
  const QImage cached = PictureFetcher::cachedPicture(address);
  if (!cached.isNull()) {
    cell.showPicture(side, address, ServerPicture::atOnePixelPerPoint(cached));
    return;
  }

  QPointer<ProductGridCell> target = &cell;
  // There is one entry per picture, list index and side, such as the address followed by "3Right",
  // so the same picture at another position starts its own download.
  const QString entry = address + QString::number(index) + sideWord(side);
  UserDefaults &defaults = UserDefaults::standard();
  QStringList started = defaults.objectForKey(QString::fromLatin1(kNowLoadKey)).toStringList();
  if (started.contains(entry)) {
    // Started before at this position: join the download still under way,
    // or show that it failed; never fetch again while the page lives.
    if (PictureFetcher::isFetching(address)) {
      PictureFetcher::fetch(address, &cell, [target, side, address](const QImage &picture) {
        if (target) target->showPicture(side, address, ServerPicture::atOnePixelPerPoint(picture));
      });
    } else {
      cell.showPicture(side, address, Image::named(QStringLiteral("loadpicture.png")));
    }
    return;
  }

  // The entry is recorded and written out before the download starts, so redrawing this row while
  // it runs joins that download instead of fetching again.
  started.append(entry);
  defaults.setObject(started, QString::fromLatin1(kNowLoadKey));
  defaults.synchronize();
  PictureFetcher::loadAnswering(address, &cell, [target, side, address](const QImage &picture) {
    // The cell may be gone by now, and if it was reused, showPicture drops the answer unless the
    // cell still shows this address. A null picture shows the failure picture.
    if (!target) return;
    target->showPicture(side, address,
                        picture.isNull() ? Image::named(QStringLiteral("loadpicture.png"))
                                         : ServerPicture::atOnePixelPerPoint(picture));
  });
}

// ---- taps and scrolling ----

void ProductsListVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // In the grid the cards' own buttons open the products; the gaps between them open nothing.
  if (isTdLayout_) return;
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (indexPath.row() >= 0 && indexPath.row() < productsList_.size())
    openLink(productsList_.at(indexPath.row()).clickURL);
}

void ProductsListVC::openLink(const QString &link) {
  // An empty link, which a grid card can pass, opens nothing.
  if (link.isEmpty()) return;
  UrlParser::gotoNewVCWithUrl_VC(link, this);
}

void ProductsListVC::scrollViewWillBeginDragging(ScrollView &) {
  Log::info(QStringLiteral("    huandong   stat  "));
  // Dragging the list closes the category bar.
  moveAnimationWithDirection_duration(0, kMoveAnimationDuration);
}

void ProductsListVC::scrollViewDidEndDecelerating(ScrollView &) {
  Log::info(QStringLiteral("    huandong    end "));
}
