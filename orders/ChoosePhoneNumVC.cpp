/*
 * Shows the phone numbers for the product in params_, two per row, paged in through the shared
 * business data service, filtered by area and number type, and searchable. requestParamsDict_ is
 * the single request that every send uses: viewDidLoad fills it, and the filters, the search and
 * paging change its fields before the next send. The area list is cached as JSON in the documents
 * folder. When the cache exists, the stored city is matched against it to preset the area. When no
 * city is stored, a location update is reverse-geocoded and its locality stored for a later visit.
 * Tapping a number hands its entry to handler_ and pops the screen.
 */
#include "orders/ChoosePhoneNumVC.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include "orders/NumberListViews.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/services/Geocoder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ChooseNumMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/FilterView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kChoosePhoneNumCellId = QStringLiteral("ChoosePhoneNumCell");
const QColor kChoosePhoneNumOrange(255, 128, 0);

QColor choosePhoneNumGrey() { return ComponentsFactory::createColorByHex(QStringLiteral("#666666")); }

}  // namespace

// ---- the row ----

PhoneNumPairCell::PhoneNumPairCell(const QString &reuseIdentifier, double screenWidth)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
  setSelectionStyle(TableViewCellSelectionStyle::None);
  setBackgroundColor(Qt::transparent);
  contentView()->setBackgroundColor(Qt::transparent);
  // The two halves, each width/2 - 0.5 wide with the right one starting at width/2 + 0.5, leave a
  // 1-point gap: on a 375-wide screen they span 0–187 and 188–375.
  const double half = screenWidth / 2 - 0.5;
  const Image normal = Image::named(QStringLiteral("bg_content_select_n"));
  const Image hover = Image::named(QStringLiteral("bg_content_select_hover"));
  for (int side : {Left, Right}) {
    const QRectF frame(side == Left ? 0 : screenWidth / 2 + 0.5, 0, half, ChoosePhoneNumVC::kRowHeight);
    auto *button = new Button(frame);
    // The stretch caps sit at the image's middle, so the backgrounds scale to the half-row.
    button->setBackgroundImage(normal.stretchable(normal.size().width() / 2, normal.size().height() / 2));
    const Image stretchedHover = hover.stretchable(hover.size().width() / 2, hover.size().height() / 2);
    // The hover image serves the highlighted, selected and combined states, so a chosen number
    // keeps its highlighted look.
    button->setBackgroundImage(stretchedHover, Button::Highlighted);
    button->setBackgroundImage(stretchedHover, Button::Selected);
    button->setBackgroundImage(stretchedHover, Button::Selected | Button::Highlighted);
    contentView()->addSubview(button);
    buttons_[side] = button;

    auto *label = new Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(choosePhoneNumGrey());
    label->setTextAlignment(Qt::AlignCenter);
    // The button under it takes the touch.
    label->setUserInteractionEnabled(false);
    contentView()->addSubview(label);
    labels_[side] = label;
  }
}

void PhoneNumPairCell::setSideHidden(Side side, bool hidden) {
  buttons_[side]->setHidden(hidden);
  labels_[side]->setHidden(hidden);
}

// A recycled cell drops its selection and shows both sides; cellForRowAtIndexPath hides the right
// side again when the row has only one number.
void PhoneNumPairCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  for (int side : {Left, Right}) {
    buttons_[side]->setSelected(false);
    setSideHidden(static_cast<Side>(side), false);
  }
}

// ---- the screen ----

ChoosePhoneNumVC::ChoosePhoneNumVC(QObject *parent) : PushedScreen(parent) {}

ChoosePhoneNumVC::~ChoosePhoneNumVC() {
  // Clears the delegate so the location manager keeps no pointer back to a destroyed screen.
  if (locationManager_) locationManager_->setDelegate(nullptr);
}

void ChoosePhoneNumVC::loadView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("选择号码"), true, true, 1);

  numberTable_ = NumberListViews::makeList(width, height, kBottomBarHeight, kRowHeight, this, this);
  numberTable_->setTag(kTableTag);
  numberTable_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  numberTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  root->addSubview(numberTable_);
  // Pulling up at the footer sends the next page with requestParamsDict_ as it stands.
  footer_ = RefreshFooter::attach(numberTable_, this, [this] { getPhoneNumbers(); });

  buildBottomBar(width, height);

  topButton_ = NumberListViews::addTopButton(root, QRectF(width - 60, height - 100, 44, 44));
  // The floating button scrolls back to the first row.
  connect(topButton_, &Button::touchUpInside, this, &ChoosePhoneNumVC::scrollToTop);
}

void ChoosePhoneNumVC::buildBottomBar(double width, double height) {
  View *bar = NumberListViews::addBottomBar(view(), width, height, kBottomBarHeight);

  // Two equal buttons with a 1-point divider between them: a width of 375 gives halves of 187, at
  // 0 and at 188.
  const double half = (width - 1) / 2;
  auto makeButton = [this, bar](const QRectF &frame, const QString &title, int tag) {
    auto *button = new Button(frame);
    button->setTag(tag);
    button->setTitle(title);
    button->setTitleColor(Qt::black);
    button->setTitleFont(Font::systemFont(14));
    // Both buttons call the same handler, which tells them apart by pointer.
    connect(button, &Button::touchUpInside, this, [this, button] { filterBtnClicked(button); });
    bar->addSubview(button);
    return button;
  };
  areaButton_ = makeButton(QRectF(0, 0, half, kBottomBarHeight), QStringLiteral("地区"), kAreaButtonTag);
  auto *divider = new View(QRectF(half, 0, 1, kBottomBarHeight));
  divider->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  bar->addSubview(divider);
  typeButton_ =
      makeButton(QRectF(half + 1, 0, half, kBottomBarHeight), QStringLiteral("靓号"), kTypeButtonTag);
}

void ChoosePhoneNumVC::viewDidLoad() {
  // Pages count from 1, and each reply that carries numbers moves the index on.
  currentpageIndex_ = 1;
  const QVariant productId = params_.value(QStringLiteral("productId"));
  // Without a product id nothing is requested and the list stays empty.
  if (ReplyValues::isNothing(productId)) return;

  // Page size 20 with every filter empty; this same map is edited for every later request.
  requestParamsDict_.insert(QStringLiteral("pageCount"), QStringLiteral("20"));
  requestParamsDict_.insert(QStringLiteral("requestType"), QStringLiteral("initSearch"));
  requestParamsDict_.insert(QStringLiteral("phoneNum"), QString(QStringLiteral("")));
  requestParamsDict_.insert(QStringLiteral("areaId"), QString(QStringLiteral("")));
  requestParamsDict_.insert(QStringLiteral("cardType"), QString(QStringLiteral("")));
  requestParamsDict_.insert(QStringLiteral("numType"), QString(QStringLiteral("")));
  requestParamsDict_.insert(QStringLiteral("pageIndex"), QStringLiteral("1"));
  requestParamsDict_.insert(QStringLiteral("productId"), productId.toString());

  // With a stored area list, the stored city is matched before the first request. Otherwise the
  // first request goes out at once, and the areas are taken from its reply when present.
  if (const std::optional<QVariantList> stored = readAreaList()) {
    areas_ = *stored;
    makeSureCurrentCity();
  } else {
    getPhoneNumbers();
  }
}

// ---- the stored area list and the city ----

std::optional<QVariantList> ChoosePhoneNumVC::readAreaList() {
  QFile file(Paths::inDocuments(QString::fromLatin1(kAreaListFile)));
  // A missing file, a parse error or a JSON value that is not an array all give nullopt, which
  // viewDidLoad treats as no stored list.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  return ReplyValues::mapEntriesIn(document.array().toVariantList());
}

void ChoosePhoneNumVC::writeAreaList(const QVariantList &areas) {
  // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
  // leaves the old file in place.
  QSaveFile file(Paths::inDocuments(QString::fromLatin1(kAreaListFile)));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QJsonDocument(QJsonArray::fromVariantList(areas)).toJson(QJsonDocument::Compact));
  file.commit();
}

void ChoosePhoneNumVC::makeSureCurrentCity() {
  const QString city = UserDefaults::standard().stringForKey(QString::fromLatin1(kCurrentCityKey));
  // A null value means no city has been stored yet. A stored empty string never matches, because
  // empty names are skipped below.
  if (city.isNull()) {
    // Location starts so that a later visit can find the city, while this visit asks for numbers
    // of no particular area.
    startLocation();
    getPhoneNumbers();
    return;
  }
  for (const QVariant &entry : areas_) {
    const QVariantMap area = entry.toMap();
    const QString name = area.value(QStringLiteral("areaName")).toString();
    if (city.isEmpty() || name.isEmpty()) continue;
    // Either name may contain the other, so a stored city "Shenzhen Shi" matches an area
    // "Shenzhen"; the first match in areas_ wins.
    if (!city.contains(name) && !name.contains(city)) continue;
    areaButton_->setTitle(name);
    areaButton_->setTitleColor(kChoosePhoneNumOrange);
    requestParamsDict_.insert(QStringLiteral("areaId"), area.value(QStringLiteral("areaCode")).toString());
    // requestFirstPage also clears the list and resets paging before it sends.
    requestFirstPage();
    return;
  }
  // A city outside the stored areas: the numbers of no particular area
  // rather than an empty screen.
  getPhoneNumbers();
}

void ChoosePhoneNumVC::startLocation() {
  if (!locationManager_) {
    locationManager_ = LocationManager::create();
    locationManager_->setDelegate(this);
    locationManager_->requestAlwaysAuthorization();
  }
  // Each call starts updates again, and the first update stops them in the delegate.
  locationManager_->startUpdatingLocation();
}

void ChoosePhoneNumVC::locationManager_didUpdateToLocation_fromLocation(
    LocationManager *manager, const Location &newLocation, const std::optional<Location> &oldLocation) {
  Q_UNUSED(oldLocation);
  // Stopping on the first update means one location is geocoded per start.
  manager->stopUpdatingLocation();
  if (!geocoder_) geocoder_ = Geocoder::create();
  // The geocoder answers only while it exists, and it goes with the screen.
  geocoder_->reverseGeocodeLocation_completionHandler(
      newLocation,
      [this](const QList<Placemark> &placemarks, const QString &error) { storeCity(placemarks, error); });
}

void ChoosePhoneNumVC::storeCity(const QList<Placemark> &placemarks, const QString &error) {
  // A reply with neither placemarks nor an error leaves the stored city untouched.
  if (placemarks.isEmpty() && error.isEmpty()) return;
  UserDefaults &defaults = UserDefaults::standard();
  // An error, or a placemark without a locality, removes the stored city, so the next visit
  // locates again.
  const QString city = placemarks.isEmpty() ? QString() : placemarks.first().locality;
  if (city.isEmpty()) {
    defaults.removeObjectForKey(QString::fromLatin1(kCurrentCityKey));
  } else {
    defaults.setObject(city, QString::fromLatin1(kCurrentCityKey));
  }
  defaults.synchronize();
}

// ---- requests ----

void ChoosePhoneNumVC::getPhoneNumbers() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.number(requestParamsDict_);
  // Without a network nothing is sent and nobody answers: the footer must
  // not spin for ever.
  if (!Reachability::isReachable()) endFooterLoading();
}

void ChoosePhoneNumVC::requestFirstPage() {
  currentpageIndex_ = 1;
  requestParamsDict_.insert(QStringLiteral("pageIndex"), QStringLiteral("1"));
  phoneNumbers_.clear();
  // Reloading before the send removes the old rows at once instead of when the reply arrives.
  numberTable_->reloadData();
  getPhoneNumbers();
}

void ChoosePhoneNumVC::requestDidFinished(const QVariantMap &result) {
  // Replies to other requests are ignored here entirely, footer included.
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseNumMessage::getBizCode()) return;
  const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();

  const QVariant types = reply.value(QStringLiteral("types"));
  // A JSON null leaves the previous list in place; every reply that carries areas rewrites the
  // cached file.
  if (!ReplyValues::isJsonNull(types)) types_ = ReplyValues::mapEntriesIn(types);
  const QVariant areas = reply.value(QStringLiteral("areas"));
  if (!ReplyValues::isJsonNull(areas)) {
    areas_ = ReplyValues::mapEntriesIn(areas);
    writeAreaList(areas_);
  }
  const QVariant numbers = reply.value(QStringLiteral("phoneNumObject"));
  // Numbers are appended and the page index advances only when the reply carries them: after pages
  // 1 and 2 arrive, the next request asks for page 3.
  if (!ReplyValues::isJsonNull(numbers)) {
    phoneNumbers_.append(ReplyValues::mapEntriesIn(numbers));
    ++currentpageIndex_;
    requestParamsDict_.insert(QStringLiteral("pageIndex"), QString::number(currentpageIndex_));
  }
  endFooterLoading();
  numberTable_->reloadData();
}

void ChoosePhoneNumVC::requestFailed(const QVariantMap &result) {
  endFooterLoading();
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != ChooseNumMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  const QString text =
      ReplyValues::isNothing(message) ? QStringLiteral("获取数据失败！") : message.toString();
  // The alert is tagged so alertView_clickedButtonAtIndex can tell it apart.
  NumberListViews::showRetryAlert(this, text, kRetryAlertTag);
}

// A timeout or link error only stops the footer; no alert is shown.
void ChoosePhoneNumVC::cancelTimeOutAndLinkError() { endFooterLoading(); }

void ChoosePhoneNumVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Any button other than cancel counts as retry.
  if (alert.tag() != kRetryAlertTag || buttonIndex == alert.cancelButtonIndex()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Resends requestParamsDict_ unchanged, so the same page is asked for again.
  service.number(requestParamsDict_);
}

void ChoosePhoneNumVC::endFooterLoading() {
  if (footer_ && footer_->isRefreshing()) footer_->endRefreshing();
}

// ---- search and filters ----

void ChoosePhoneNumVC::searchAction(const QString &text) {
  // A null text becomes an empty string, which clears the number filter and turns highlighting
  // off.
  const QString digits = text.isNull() ? QString(QStringLiteral("")) : text;
  searchKey_ = digits;
  isSearch_ = !digits.isEmpty();
  currentpageIndex_ = 1;
  requestParamsDict_.insert(QStringLiteral("phoneNum"), digits);
  requestParamsDict_.insert(QStringLiteral("pageIndex"), QStringLiteral("1"));
  // No reload happens here, unlike requestFirstPage; the table redraws when the reply arrives.
  phoneNumbers_.clear();
  getPhoneNumbers();
}

void ChoosePhoneNumVC::filterBtnClicked(Button *sender) {
  const bool byArea = sender == areaButton_;
  // Type 0 lists areas_ and type 1 lists types_; the same number comes back as type in
  // didSelectedRowAtIndex_withData_andType.
  auto *sheet = new FilterView(byArea ? areas_ : types_, byArea ? 0 : 1);
  sheet->setDelegate(this);
  sheet->showInView(this);
}

void ChoosePhoneNumVC::didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data,
                                                              int type) {
  Q_UNUSED(index);
  if (type == 0) {
    areaButton_->setTitle(data.value(QStringLiteral("areaName")).toString());
    areaButton_->setTitleColor(kChoosePhoneNumOrange);
    requestParamsDict_.insert(QStringLiteral("areaId"), data.value(QStringLiteral("areaCode")).toString());
  } else if (type == 1) {
    typeButton_->setTitle(data.value(QStringLiteral("typeName")).toString());
    typeButton_->setTitleColor(kChoosePhoneNumOrange);
    requestParamsDict_.insert(QStringLiteral("numType"), data.value(QStringLiteral("typeId")).toString());
  }
  // Each filter choice starts again from page 1 and keeps the other filter and the search text.
  requestFirstPage();
}

// ---- title bar ----

void ChoosePhoneNumVC::scrollToTop() {
  // An empty list has no row 0 to scroll to.
  if (phoneNumbers_.isEmpty()) return;
  numberTable_->scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath::indexPathForRow_inSection(0, 0),
                                                                 TableViewScrollPosition::Top, true);
}

// ---- the list ----

int ChoosePhoneNumVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  // Two numbers per row, rounded up: 5 numbers give 3 rows, and the last has only its left side.
  return static_cast<int>((phoneNumbers_.size() + 1) / 2);
}

double ChoosePhoneNumVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                           const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

TableViewCell *ChoosePhoneNumVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                 const IndexPath &indexPath) {
  auto *cell =
      static_cast<PhoneNumPairCell *>(tableView.dequeueReusableCellWithIdentifier(kChoosePhoneNumCellId));
  // The button connections are made once, when the cell is created; a reused cell keeps them and
  // learns its numbers through setNumberIndex.
  if (cell == nullptr) {
    cell = new PhoneNumPairCell(kChoosePhoneNumCellId, AppDelegate::sharePhoneWidth());
    for (int side : {PhoneNumPairCell::Left, PhoneNumPairCell::Right}) {
      Button *button = cell->button(static_cast<PhoneNumPairCell::Side>(side));
      connect(button, &Button::touchUpInside, this, [this, button] { btnClicked(button); });
    }
  }
  const int row = indexPath.row();
  fillSide(*cell, PhoneNumPairCell::Left, 2 * row);
  const int count = static_cast<int>(phoneNumbers_.size());
  // The right side needs index 2*row+1. For row 2 of 5 numbers that is 5, past the end, so the
  // side is hidden and marked -1.
  if (2 * row + 1 < count) {
    fillSide(*cell, PhoneNumPairCell::Right, 2 * row + 1);
  } else {
    cell->setNumberIndex(PhoneNumPairCell::Right, -1);
    cell->setSideHidden(PhoneNumPairCell::Right, true);
  }
  return cell;
}

void ChoosePhoneNumVC::fillSide(PhoneNumPairCell &cell, PhoneNumPairCell::Side side, int index) {
  cell.setNumberIndex(side, index);
  cell.setSideHidden(side, false);
  // An index past the list yields an empty number through value().
  const QString number = phoneNumbers_.value(index).toMap().value(QStringLiteral("phoneNum")).toString();
  // The search text is passed only while a search is active, and matches are shown in orange.
  NumberListViews::showNumber(cell.label(side), number, isSearch_ ? searchKey_ : QString(),
                              kChoosePhoneNumOrange);
}

void ChoosePhoneNumVC::btnClicked(Button *sender) {
  // Only one number stays selected, because the previous button is cleared first.
  if (currentSelectedBtn_) currentSelectedBtn_->setSelected(false);
  sender->setSelected(true);
  currentSelectedBtn_ = sender;

  // The button's cell knows which number it shows.
  int index = -1;
  // Walks up from the button to its PhoneNumPairCell. Rows are reused, so the entry comes from the
  // index the cell stores for that side.
  for (QWidget *up = sender->parentWidget(); up != nullptr && index < 0; up = up->parentWidget()) {
    if (auto *cell = qobject_cast<PhoneNumPairCell *>(up)) {
      index = cell->numberIndex(sender == cell->button(PhoneNumPairCell::Left) ? PhoneNumPairCell::Left
                                                                               : PhoneNumPairCell::Right);
    }
  }
  // A row drawn before a new query dropped the list shows nothing to choose.
  if (index < 0 || index >= phoneNumbers_.size()) return;

  QPointer<ChoosePhoneNumVC> self(this);
  // The handler may destroy the screen; the QPointer check keeps backAction from running on a
  // deleted object.
  if (handler_) handler_(phoneNumbers_.at(index).toMap());
  if (!self) return;
  backAction();
}
