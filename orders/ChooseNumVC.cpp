/*
 * Runs a paged phone-number list backed by bussineDataService's number request. The filters live
 * in searchedText_, areaCode_, typeId_ and productID_, and newListParams turns them into a page-1
 * request. requestDict_ keeps the request to send next. Each successful reply appends numbers and
 * prices, bumps pageIndex_, and replaces the area and type lists that the bottom sheets offer. Any
 * filter change clears the list and starts again at page 1, and the stored current city is matched
 * against the offered areas to preselect one. Tapping a row remembers the number, calls the block
 * and goes back.
 */
#include "orders/ChooseNumVC.h"

#include "orders/ChooseNumCell.h"
#include "orders/NumberListViews.h"
#include "orders/NumberManager.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ChooseNumMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

namespace {

const QString kChooseNumCellId = QStringLiteral("ChooseNumCell");
const QString kChooseNumAreaTitle = QStringLiteral("选择地区");
const QString kChooseNumTypeTitle = QStringLiteral("选择靓号");
const QColor kChooseNumOrange(255, 128, 0);

// Name and code of each entry of a reply list, index for index; an entry
// without a name cannot be shown and is left out with its code.
void chooseNumReadPairs(const QVariant &list, const char *nameKey, const char *codeKey, QStringList &names,
                        QStringList &codes) {
  // Entries with an empty name are skipped before anything is appended, so names and codes stay
  // aligned. For example, {A,1}, {"",2}, {C,3} give names [A,C] and codes [1,3].
  for (const QVariantMap &entry : ReplyValues::mapsIn(list)) {
    const QString name = ReplyValues::textOf(entry.value(QString::fromLatin1(nameKey)));
    if (name.isEmpty()) continue;
    names.append(name);
    codes.append(ReplyValues::textOf(entry.value(QString::fromLatin1(codeKey))));
  }
}

}  // namespace

ChooseNumVC::ChooseNumVC(QObject *parent) : PushedScreen(parent) {}

ChooseNumVC::~ChooseNumVC() = default;

// ---- layout ----

void ChooseNumVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("选择号码"), true, true, 1);

  // The list's frame comes from the phone's width and height together with the bottom bar and row
  // heights.
  numberTable_ = NumberListViews::makeList(width, height, kBottomBarHeight, kRowHeight, this, this);
  numberTable_->setBackgroundColor(Qt::white);
  numberTable_->setSeparatorStyle(TableViewSeparatorStyle::SingleLine);
  numberTable_->setTableHeaderView(new View(QRectF()));
  numberTable_->setTableFooterView(new View(QRectF()));
  root->addSubview(numberTable_);
  // Pulling the footer asks for the next page through footerRereshing.
  footer_ = RefreshFooter::attach(numberTable_, this, [this] { footerRereshing(); });

  buildBottomBar(width, height);

  // The top button sits 59 points in from the right edge and 100 points up from the bottom.
  topButton_ = NumberListViews::addTopButton(root, QRectF(width - 59, height - 100, 44, 44));
  connect(topButton_, &Button::touchUpInside, this, &ChooseNumVC::scrollToTop);
}

void ChooseNumVC::buildBottomBar(double width, double height) {
  View *bar = NumberListViews::addBottomBar(view(), width, height, kBottomBarHeight);

  // The bar is split into two equal halves, area on the left and type on the right, with a divider
  // at the middle.
  const double half = width / 2;
  auto makeButton = [bar](const QRectF &frame, const QString &title) {
    auto *button = new Button(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::black);
    bar->addSubview(button);
    return button;
  };
  btnArea_ = makeButton(QRectF(0, 0, half, kBottomBarHeight), kChooseNumAreaTitle);
  connect(btnArea_, &Button::touchUpInside, this, &ChooseNumVC::chooseArea);
  btnType_ = makeButton(QRectF(half, 0, half, kBottomBarHeight), kChooseNumTypeTitle);
  connect(btnType_, &Button::touchUpInside, this, &ChooseNumVC::chooseType);

  auto *divider = new ImageView(QRectF(half, 5, 1.5, 35));
  divider->setImage(Image::named(QStringLiteral("list_nav_line_s")));
  bar->addSubview(divider);
}

void ChooseNumVC::viewDidLoad() {
  ifFirst_ = true;
  pageIndex_ = 1;
}

void ChooseNumVC::viewWillAppear(bool /*animated*/) {
  // The remembered number is cleared on every appearance, so no row is ticked until one is tapped
  // again.
  NumberManager::shareInstance().setNum(std::nullopt);
  const QString city = UserDefaults::standard().stringForKey(QString::fromLatin1(kCurrentCityKey));
  // A missing city is kept as an empty string, not a null one.
  areaName_ = city.isNull() ? QStringLiteral("") : city;
  if (TextField *field = titleBar_->searchTxt()) searchedText_ = field->text();

  // This request sends empty search digits and an empty card type, even though searchedText_ and
  // typeId_ keep their values.
  QVariantMap params = newListParams();
  params.insert(QStringLiteral("phoneNum"), QStringLiteral(""));
  params.insert(QStringLiteral("cardType"), QStringLiteral(""));
  requestDict_ = params;
  // A list shown again starts over rather than repeating its first page.
  pageIndex_ = 1;
  dataArray_.clear();
  numPriceArray_.clear();
  send(params);
  numberTable_->reloadData();
}

// ---- requests ----

QVariantMap ChooseNumVC::newListParams() const {
  const QString empty = QStringLiteral("");
  // Null strings become empty ones, so every key is always sent with a string.
  auto orEmpty = [&empty](const QString &text) { return text.isNull() ? empty : text; };
  return {{QStringLiteral("phoneNum"), orEmpty(searchedText_)},
          {QStringLiteral("areaId"), orEmpty(areaCode_)},
          {QStringLiteral("cardType"), orEmpty(typeId_)},
          {QStringLiteral("numType"), empty},
          {QStringLiteral("productId"), orEmpty(productID_)},
          {QStringLiteral("pageIndex"), QStringLiteral("1")},
          {QStringLiteral("pageCount"), QStringLiteral("20")},
          {QStringLiteral("requestType"), QStringLiteral("initSearch")}};
}

void ChooseNumVC::send(const QVariantMap &params) {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is set on every send so the reply is routed to this screen's handlers.
  service.setTarget(this);
  service.number(params);
  // Without a network nothing is sent and nobody answers: the footer must
  // not spin for ever.
  if (!Reachability::isReachable()) endFooterLoading();
}

void ChooseNumVC::reloadNumList() {
  // Unlike searchAction, this leaves SendDic_ untouched.
  requestDict_ = newListParams();
  pageIndex_ = 1;
  send(requestDict_);
  dataArray_.clear();
  numPriceArray_.clear();
  // Names and codes go together, so neither outlives the other.
  areasData_.clear();
  areasID_.clear();
  typesData_.clear();
  typesIdData_.clear();
  numberTable_->reloadData();
}

void ChooseNumVC::searchAction(const QString &text) {
  TextField *field = titleBar_->searchTxt();
  // Without a search field, the text handed in is used.
  searchedText_ = field != nullptr ? field->text() : text;
  const QVariantMap params = newListParams();
  pageIndex_ = 1;
  send(params);
  SendDic_ = params;
  requestDict_ = params;
  dataArray_.clear();
  numPriceArray_.clear();
  numberTable_->reloadData();
  if (field != nullptr) field->resignFirstResponder();
}

void ChooseNumVC::footerRereshing() {
  // pageIndex_ already points at the page after the last answered one, so the footer asks for that
  // page.
  requestDict_.insert(QStringLiteral("pageIndex"), QString::number(pageIndex_));
  send(requestDict_);
}

void ChooseNumVC::requestDidFinished(const QVariantMap &result) {
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseNumMessage::getBizCode()) return;
  readReply(bussineDataService::sharedDataService().rspInfo().toMap());
  // After page 1 is answered, pageIndex_ is 2 and requestDict_ asks for page 2. A failed request
  // leaves both unchanged, so a retry asks for the same page.
  ++pageIndex_;
  requestDict_.insert(QStringLiteral("pageIndex"), QString::number(pageIndex_));
  endFooterLoading();
  numberTable_->reloadData();
  // This runs after the table reload, so a match starts a fresh list through reloadNumList.
  matchCurrentCity();
}

void ChooseNumVC::readReply(const QVariantMap &reply) {
  // Areas and types hold only the latest reply, while numbers keep piling up across pages.
  areasData_.clear();
  areasID_.clear();
  typesData_.clear();
  typesIdData_.clear();
  // A number keeps its price at the same index; one without a price shows none.
  for (const QVariantMap &entry : ReplyValues::mapsIn(reply.value(QStringLiteral("phoneNumObject")))) {
    const QString number = ReplyValues::textOf(entry.value(QStringLiteral("phoneNum")));
    if (number.isEmpty()) continue;
    dataArray_.append(number);
    numPriceArray_.append(ReplyValues::textOf(entry.value(QStringLiteral("phoneNumPrice"))));
  }
  chooseNumReadPairs(reply.value(QStringLiteral("areas")), "areaName", "areaCode", areasData_, areasID_);
  chooseNumReadPairs(reply.value(QStringLiteral("types")), "typeName", "typeId", typesData_, typesIdData_);
}

void ChooseNumVC::matchCurrentCity() {
  // Runs only until one match is found. With no match, ifFirst_ stays true and later replies try
  // again.
  if (!ifFirst_) return;
  const QString city = UserDefaults::standard().stringForKey(QString::fromLatin1(kCurrentCityKey));
  if (city.isEmpty()) return;
  for (int i = 0; i < areasData_.size(); ++i) {
    const QString name = areasData_.at(i);
    // Matching works either way round: a stored "Springfield City" matches the area "Springfield",
    // and so does the reverse. The first matching area wins.
    if (!city.contains(name) && !name.contains(city)) continue;
    areaCode_ = areasID_.at(i);
    areaName_ = name;
    showChoice(btnArea_, name);
    // Cleared before reloadNumList, so the reply to that reload does not match again.
    ifFirst_ = false;
    reloadNumList();
    return;
  }
}

void ChooseNumVC::requestFailed(const QVariantMap &result) {
  // The footer stops and the HUD hides for every failure, before the business code is checked.
  endFooterLoading();
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseNumMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  const QString text =
      ReplyValues::isNothing(message) ? QStringLiteral("获取数据失败！") : ReplyValues::textOf(message);
  NumberListViews::showRetryAlert(this, text, kRetryAlertTag);
}

void ChooseNumVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only the retry alert's non-cancel button resends, and it resends requestDict_ as it stands.
  if (alert.tag() != kRetryAlertTag || buttonIndex == alert.cancelButtonIndex()) return;
  send(requestDict_);
}

void ChooseNumVC::endFooterLoading() {
  // footer_ is a QPointer, so a destroyed footer is skipped.
  if (footer_ && footer_->isRefreshing()) footer_->endRefreshing();
}

void ChooseNumVC::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

// ---- the sheets ----

void ChooseNumVC::showChoice(Button *button, const QString &title) {
  button->setTitle(title);
  button->setTitleColor(kChooseNumOrange);
}

void ChooseNumVC::chooseArea() {
  // The sheet can call back after this screen is gone; the guarded pointer turns those calls into
  // no-ops.
  QPointer<ChooseNumVC> self(this);
  // The sheet answers with the lists it was opened over, whatever arrives meanwhile.
  const QStringList names = areasData_;
  const QStringList codes = areasID_;
  sheet_ = new QVRCommonPickerView(
      kChooseNumAreaTitle, false, DataDictionary_back_cart_item::rowsNumbered(names), 1, QString(),
      [self] {
        // The first callback resets the area button to its default title and sends an empty area
        // code.
        if (!self) return;
        self->btnArea_->setTitle(kChooseNumAreaTitle);
        self->areaCode_ = QStringLiteral("");
        self->reloadNumList();
      },
      [self, names, codes](qint64 row) {
        // The row indexes the copied lists, so it is checked against their size, not the current
        // lists' size.
        if (!self || row < 0 || row >= names.size()) return;
        self->showChoice(self->btnArea_, names.at(row));
        self->areaCode_ = codes.at(row);
        self->reloadNumList();
      });
  sheet_->show();
}

// Same shape as chooseArea, working on the type button, typeId_ and the type lists.
void ChooseNumVC::chooseType() {
  QPointer<ChooseNumVC> self(this);
  const QStringList names = typesData_;
  const QStringList ids = typesIdData_;
  sheet_ = new QVRCommonPickerView(
      kChooseNumTypeTitle, false, DataDictionary_back_cart_item::rowsNumbered(names), 1, QString(),
      [self] {
        if (!self) return;
        self->btnType_->setTitle(kChooseNumTypeTitle);
        self->typeId_ = QStringLiteral("");
        self->reloadNumList();
      },
      [self, names, ids](qint64 row) {
        if (!self || row < 0 || row >= names.size()) return;
        self->showChoice(self->btnType_, names.at(row));
        self->typeId_ = ids.at(row);
        self->reloadNumList();
      });
  sheet_->show();
}

// ---- the list ----

void ChooseNumVC::scrollToTop() {
  // An empty list has no row 0 to scroll to.
  if (dataArray_.isEmpty()) return;
  numberTable_->scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath::indexPathForRow_inSection(0, 0),
                                                                 TableViewScrollPosition::Top, true);
}

int ChooseNumVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataArray_.size());
}

double ChooseNumVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                      const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

TableViewCell *ChooseNumVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                            const IndexPath &indexPath) {
  // The cast relies on this identifier only ever being given to a ChooseNumCell, as below.
  auto *cell = static_cast<ChooseNumCell *>(tableView.dequeueReusableCellWithIdentifier(kChooseNumCellId));
  if (cell == nullptr) {
    cell = new ChooseNumCell(kChooseNumCellId);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  }
  const QString number = dataArray_.value(indexPath.row());
  const std::optional<NumberModel> &remembered = NumberManager::shareInstance().num();
  // A row is ticked and drawn orange only when its number equals the remembered one.
  const bool ticked = remembered.has_value() && remembered->number() == number;
  cell->SelectedimgView()->setHidden(!ticked);

  Label *label = cell->numLable();
  label->setTextColor(ticked ? kChooseNumOrange : QColor(Qt::black));
  // The label's text is set from the number together with the current search digits and the orange
  // colour.
  NumberListViews::showNumber(label, number, searchedText_, kChooseNumOrange);
  return cell;
}

void ChooseNumVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  if (TextField *field = titleBar_->searchTxt()) field->resignFirstResponder();
  const int row = indexPath.row();
  if (row < 0 || row >= dataArray_.size()) return;
  const QString number = dataArray_.at(row);
  NumberManager::shareInstance().setNum(NumberModel(number));
  // The block may close or delete this screen, so the guarded pointer is checked before any member
  // is touched.
  QPointer<ChooseNumVC> self(this);
  if (block_) {
    block_(
        {{QStringLiteral("phoneNum"), number}, {QStringLiteral("phoneNumPrice"), numPriceArray_.value(row)}});
  }
  if (!self) return;
  tableView.reloadData();
  // The screen closes after a tap, and the number stays remembered even when no block is set.
  backAction();
}
