/*
 * Runs the older product list: it builds a table with a load-more footer, a three-button sort bar
 * and a scroll-to-top button, then sends the paged request built from the opener's params. All
 * queries share requestDict_. Sorting or narrowing edits its keys and then calls startFirstPage.
 * Replies from the shared data service are filtered by business code and error code, and
 * appendPage grows dataSources_ and advances pageIndex_. Each picker sheet calls back through a
 * guarded pointer, so an answer arriving after the page is gone does nothing.
 */
#include "catalog/ProductsVC.h"

#include "catalog/ProductListRequest.h"
#include "catalog/ProductModule.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ProductsMessage.h"
#include "shell/AppDelegate.h"
#include "shell/UrlParser.h"
#include "tools/TitleBar.h"

namespace {

// Height of the sort bar pinned to the bottom of the screen; each button fills it.
constexpr double kBottomBarHeight = 44;
// The system's orange and black of the bottom bar's titles.
const QColor kChosenOrange(255, 128, 0);
const QColor kPlainBlack(Qt::black);
const QColor kListBackground(235, 236, 241);

const QString kPriceTitle = QStringLiteral("按价格排序");
const QString kSalesTitle = QStringLiteral("按销量排序");
const QString kCategoryTitle = QStringLiteral("按分类排序");

// Builds map keys from Latin-1 literals so every key used with params_ and requestDict_ is spelled
// the same way.
QString key(const char *name) { return QString::fromLatin1(name); }

// One picker row. Title rows and the sales orders leave the code empty; category rows carry the
// category id as their code.
DataDictionary_back_cart_item pickerRow(const QString &name, const QString &code = QString()) {
  DataDictionary_back_cart_item row;
  row.setITEM_NAME(name);
  row.setITEM_CODE(code);
  return row;
}

}  // namespace

ProductsVC::ProductsVC(QObject *parent) : PushedScreen(parent) {}

ProductsVC::~ProductsVC() = default;

// ---- view ----

void ProductsVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("商品列表"), true, false, 2);

  myTableView_ = new TableView(QRectF(0, kTitleBarBottom, width, height - 108), TableViewStyle::Plain);
  myTableView_->setBackgroundColor(kListBackground);
  myTableView_->setRowHeight(kRowHeight);
  myTableView_->setSeparatorStyle(TableViewSeparatorStyle::None);
  myTableView_->setDataSource(this);
  myTableView_->setDelegate(this);
  root->addSubview(myTableView_);
  // The footer's pull calls footerRereshing, which asks for the page after the last one appended.
  footer_ = RefreshFooter::attach(myTableView_, this, [this] { footerRereshing(); });

  buildBottomBar(width, height);

  topButton_ = new Button(QRectF(width - 59, height - 100, 34, 34));
  topButton_->setImage(Image::named(QStringLiteral("btn_list_top_n")));
  topButton_->setImage(Image::named(QStringLiteral("btn_list_top_p")), Button::Highlighted);
  connect(topButton_, &Button::touchUpInside, this, &ProductsVC::scrollToTop);
  root->addSubview(topButton_);
}

void ProductsVC::buildBottomBar(double width, double height) {
  auto *bar = new View(QRectF(0, height - kBottomBarHeight, width, kBottomBarHeight));
  bar->setBackgroundColor(Qt::white);
  view()->addSubview(bar);

  // Each button gets a third of the width; the first two are one point narrower. Dividers are
  // added after the first and second buttons only, and the loop stops at the third.
  const double third = width / 3;
  struct Item {
    QString title;
    double width;
    void (ProductsVC::*action)(Button *);
  };
  const Item items[] = {{kPriceTitle, third - 1, &ProductsVC::sortByPrice},
                        {kSalesTitle, third - 1, &ProductsVC::sortBySailCount},
                        {kCategoryTitle, third, &ProductsVC::sortByType}};
  for (int i = 0; i < 3; ++i) {
    auto *button = new Button(QRectF(i * third, 0, items[i].width, kBottomBarHeight));
    button->setTitle(items[i].title);
    button->setTitleFont(Font::systemFont(14));
    button->setTitleColor(kPlainBlack);
    const auto action = items[i].action;
    // The button and member pointer are captured by value, so each lambda calls its own sort
    // action. The buttons are appended to btnList_ in the kPriceButton, kSalesButton,
    // kCategoryButton order that the sort code indexes by.
    connect(button, &Button::touchUpInside, this, [this, button, action] { (this->*action)(button); });
    bar->addSubview(button);
    btnList_.append(button);
    if (i == 2) break;
    auto *divider = new ImageView(QRectF((i + 1) * third, 2, 1, 40));
    divider->setImage(Image::named(QStringLiteral("sifeBar_line_s")));
    bar->addSubview(divider);
  }
}

// ---- requests ----

void ProductsVC::viewDidLoad() {
  const QVariant module = params_.value(key("moduleId"));
  // A JSON-null or absent module becomes 0, which categoryChosen treats like the phone modules.
  // For example, params {"moduleId": 5} gives moduleId_ 5.
  moduleId_ = ReplyValues::isJsonNull(module) ? 0 : static_cast<int>(ReplyValues::integerValueOf(module));
  pageIndex_ = 1;
  const QVariant searchKey = params_.value(key("searchKey"));
  // Keys left empty here are the ones that sorting and narrowing fill in later. Every later page
  // reuses this map, so a chosen sort and a chosen category stay combined.
  requestDict_ = {
      {key("filter"), QString(QLatin1String(""))},
      {key("searchKey"), params_.contains(key("searchKey")) ? searchKey : QVariant(QString(QLatin1String("")))},
      {key("phoneBrand"), QString(QLatin1String(""))},
      // Passed on as the opener gave them, JSON null included; absent ones go out as null.
      {key("moduleId"), params_.contains(key("moduleId")) ? module : QVariant::fromValue(nullptr)},
      {key("developerId"),
       params_.contains(key("developId")) ? params_.value(key("developId")) : QVariant::fromValue(nullptr)},
      {key("requestType"), QStringLiteral("initSearch")},
      {key("sortType"), QString(QLatin1String(""))},
      {key("pageIndex"), QStringLiteral("1")},
      {key("pageCount"), QStringLiteral("20")},
      {key("needType"), QStringLiteral("1")},
      {key("speciseId"), QString(QLatin1String(""))},
  };
  sendRequest();
}

void ProductsVC::sendRequest() { ProductListRequest::send(this, requestDict_, footer_); }

void ProductsVC::footerRereshing() {
  // Rewrites the page number from pageIndex_. After page 1 has arrived, pageIndex_ is 2, so the
  // pull asks for "2".
  requestDict_.insert(key("pageIndex"), QString::number(pageIndex_));
  sendRequest();
}

void ProductsVC::startFirstPage() {
  pageIndex_ = 1;
  requestDict_.insert(key("pageIndex"), QStringLiteral("1"));
  // The old rows are cleared and the table reloaded before the request goes out, so rows from the
  // previous order never mix with the new page 1.
  dataSources_.clear();
  myTableView_->reloadData();
  sendRequest();
}

bool ProductsVC::onStack() const {
  NavigationController *navigation = navigationController();
  return navigation != nullptr && navigation->viewControllers().contains(const_cast<ProductsVC *>(this));
}

void ProductsVC::viewDidDisappear(bool animated) {
  PushedScreen::viewDidDisappear(animated);
  // Gone from the stack: a reply still under way must change nothing here.
  if (onStack()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is cleared only while it still points at this page, so a page that has taken over
  // the shared service keeps its replies.
  if (service.target() == this) service.setTarget(nullptr);
}

void ProductsVC::requestDidFinished(const QVariantMap &result) {
  // The progress note is hidden for every reply, even one that is ignored below.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // The data service is shared, so replies to other business codes are dropped. So is any error
  // code other than "0000", and the footer is left as it is.
  if (result.value(key("bussineCode")).toString() != ProductsMessage::getBizCode()) return;
  if (result.value(key("errorCode")).toString() != QStringLiteral("0000")) return;
  // The page body is read from the service's stored response, not from the result map.
  appendPage(bussineDataService::sharedDataService().rspInfo().toMap());
}

void ProductsVC::appendPage(const QVariantMap &reply) {
  const QList<QVariantMap> entries = ReplyValues::mapsIn(reply.value(key("dataList")));
  // An empty page only shows a note. pageIndex_ stays put, so the next pull asks for the same page
  // again.
  if (entries.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("没有更多商品了"));
  } else {
    for (const QVariantMap &entry : entries) dataSources_.append(ProductModel::fromReply(entry));
    myTableView_->reloadData();
    const QVariant types = reply.value(key("productType")).toMap().value(key("typeList"));
    // Each non-empty page replaces the categories. A page without a list resets them to nothing,
    // and only the first opening of the category picker reads them.
    typeList_ = ReplyValues::isList(types) ? std::optional(ReplyValues::mapEntriesIn(types)) : std::nullopt;
    ++pageIndex_;
    requestDict_.insert(key("pageIndex"), QString::number(pageIndex_));
  }
  // Ends the footer's spinner in both branches, so a further pull is possible.
  endFooterLoading();
}

void ProductsVC::requestFailed(const QVariantMap &result) { ProductListRequest::showFailure(result, footer_); }

void ProductsVC::cancelTimeOutAndLinkError() { endFooterLoading(); }

void ProductsVC::endFooterLoading() { ProductListRequest::endLoading(footer_); }

void ProductsVC::ShowProgressHUDwithMessage(const QString &text) { ProductListRequest::showNote(text); }

// ---- sorting and narrowing ----

void ProductsVC::sortByPrice(Button * /*sender*/) {
  requestDict_.insert(key("sortType"), QStringLiteral("3"));
  // Price sorting replaces any sales order, so the sales button returns to black with its default
  // title.
  btnList_.at(kPriceButton)->setTitleColor(kChosenOrange);
  Button *sales = btnList_.at(kSalesButton);
  sales->setTitleColor(kPlainBlack);
  sales->setTitle(kSalesTitle);
  startFirstPage();
}

void ProductsVC::sortBySailCount(Button * /*sender*/) {
  if (!sortCountRows_) {
    sortCountRows_ = QList<DataDictionary_back_cart_item>{
        pickerRow(kSalesTitle), pickerRow(QStringLiteral("销量从低到高")), pickerRow(QStringLiteral("销量从高到低"))};
  }
  QPointer<ProductsVC> self = this;
  // A new sheet is made on each tap. The callback holds a guarded pointer, so an answer after the
  // page is destroyed is ignored.
  sortCountPickerView_ = new QVRCommonPickerView(kSalesTitle, false, *sortCountRows_, -1, QString(), [] {},
                                                 [self](qint64 row) {
                                                   if (self) self->salesOrderChosen(row);
                                                 });
  sortCountPickerView_->show();
}

void ProductsVC::salesOrderChosen(qint64 row) {
  // Rejects rows outside the picker, including a negative row.
  if (!sortCountRows_ || row < 0 || row >= sortCountRows_->size()) return;
  Button *sales = btnList_.at(kSalesButton);
  // Row 0 is the title row and clears the sales order; rows 1 and 2 are sent as their own number.
  if (row == 0) {
    requestDict_.insert(key("sortType"), QString(QLatin1String("")));
    sales->setTitleColor(kPlainBlack);
  } else {
    // "1" from low to high, "2" from high to low.
    requestDict_.insert(key("sortType"), QString::number(row));
    sales->setTitleColor(kChosenOrange);
  }
  Button *price = btnList_.at(kPriceButton);
  price->setTitleColor(kPlainBlack);
  price->setTitle(kPriceTitle);
  startFirstPage();
  // The title is set after startFirstPage and shows the chosen order, for example the row 2 text
  // for high to low.
  sales->setTitle(sortCountRows_->at(row).ITEM_NAME());
}

void ProductsVC::sortByType(Button * /*sender*/) {
  // The rows of the categories known at the first opening, kept for the page's life.
  if (!typeRows_) {
    typeRows_ = QList<DataDictionary_back_cart_item>{pickerRow(kCategoryTitle)};
    for (const QVariantMap &type : ReplyValues::mapsIn(typeList_.value_or(QVariantList()))) {
      typeRows_->append(pickerRow(ReplyValues::textOf(type.value(key("name"))),
                                  ReplyValues::textOf(type.value(key("id")))));
    }
  }
  QPointer<ProductsVC> self = this;
  // Like the sales picker, the sheet is rebuilt on each tap, and the callback is guarded against a
  // destroyed page.
  typePickerView_ = new QVRCommonPickerView(kCategoryTitle, false, *typeRows_, -1, QString(), [] {},
                                            [self](qint64 row) {
                                              if (self) self->categoryChosen(row);
                                            });
  typePickerView_->show();
}

void ProductsVC::categoryChosen(qint64 row) {
  if (!typeRows_ || row < 0 || row >= typeRows_->size()) return;
  Button *category = btnList_.at(kCategoryButton);
  // Row 0 clears both narrowing keys, whichever one was set.
  if (row == 0) {
    requestDict_.insert(key("speciseId"), QString(QLatin1String("")));
    requestDict_.insert(key("phoneBrand"), QString(QLatin1String("")));
    category->setTitleColor(kPlainBlack);
  } else {
    // Module 0 and the two phone modules narrow by phone brand; every other module narrows by
    // category id. The chosen row's code is what goes out.
    const bool byBrand =
        moduleId_ == 0 || moduleId_ == ProductModule::kContractPhone || moduleId_ == ProductModule::kPhone;
    requestDict_.insert(byBrand ? key("phoneBrand") : key("speciseId"), typeRows_->at(row).ITEM_CODE());
    category->setTitleColor(kChosenOrange);
  }
  category->setTitle(typeRows_->at(row).ITEM_NAME());
  startFirstPage();
}

// Scrolls a one-point rectangle at the table's origin into view, which brings the first row to the
// top.
void ProductsVC::scrollToTop() { myTableView_->scrollRectToVisible_animated(QRectF(0, 0, 1, 1), true); }

// ---- rows ----

int ProductsVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  // One row per product; there is a single section.
  return static_cast<int>(dataSources_.size());
}

TableViewCell *ProductsVC::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  auto *cell =
      static_cast<ProductCell *>(tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellIdentifier)));
  if (cell == nullptr) cell = new ProductCell(QString::fromLatin1(kCellIdentifier));
  cell->setProduct(dataSources_.at(indexPath.row()));
  return cell;
}

void ProductsVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // The list can be emptied by a new query while a tap is pending, so a row outside it is ignored.
  if (indexPath.row() < 0 || indexPath.row() >= dataSources_.size()) return;
  UrlParser::gotoNewVCWithUrl_VC(dataSources_.at(indexPath.row()).clickURL, this);
}
