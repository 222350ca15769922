/*
 * Runs the on-site order's opening screen: it builds a title bar with a commit button and a link
 * light, two orange buttons sharing one frame, and the identity view, then creates the reader
 * driver, asks the server for the order's customer and starts a link poll. Each blocking reader
 * call (scan, connect, card read) runs inside a ReaderCommand scope that marks the reader busy and
 * is checked afterwards in case the screen was destroyed meanwhile. Server replies arrive through
 * the HttpBackDelegate methods and are routed by their business code. Leaving cancels the poll and
 * disconnects the reader before handing back to the base screen.
 */
#include "reader/PhotoCertIDVC.h"

#include <QMutex>
#include <QMutexLocker>

#include "platform/Dispatch.h"
#include "platform/DispatchTimerSource.h"
#include "platform/bluetooth/BleCentral.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CommitOpenUserMessage.h"
#include "protocol/requests/OrderCodeMessage.h"
#include "protocol/requests/SueccOpenUserMessage.h"
#include "reader/IdCardRecord.h"
#include "reader/PhotoCertIDView.h"
#include "reader/ReaderChoiceList.h"
#include "reader/ReaderLink.h"
#include "reader/ReaderLogUpload.h"
#include "tools/QVRPopListView.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

// The poll asks the driver for the link on the global queue; the screen may
// go meanwhile, so the driver is reached through this, cleared (under the
// lock) before the driver is destroyed.
struct PhotoCertIDVC::StatusProbe {
  QMutex lock;
  BleTool *tool = nullptr;

  // Reports down once forget() has run, so a poll that is already under way never touches a
  // destroyed driver.
  bool connected() {
    QMutexLocker locker(&lock);
    return tool != nullptr && tool->connectStatus();
  }
  void forget() {
    QMutexLocker locker(&lock);
    tool = nullptr;
  }
};

namespace {

// White title that turns black while highlighted, on an orange face with a 1-point orange border
// and a corner radius of 5.
Button *photoCertIdOrangeButton(const QRectF &frame, const QString &title) {
  auto *button = new Button(frame);
  button->setTitle(title);
  button->setTitleColor(Qt::white);
  button->setTitleColor(Qt::black, Button::Highlighted);
  button->setBackgroundColor(PhotoCertIDView::orange());
  button->setBorderColor(PhotoCertIDView::orange());
  button->setBorderWidth(1);
  button->setCornerRadius(5);
  return button;
}

}  // namespace

// The given central is only held here; viewDidLoad moves it into the driver.
PhotoCertIDVC::PhotoCertIDVC(std::unique_ptr<BleCentral> central, QObject *parent)
    : PushedScreen(parent), pendingCentral_(std::move(central)) {}

// The timer is cancelled first so no new poll starts, and the probe forgets the driver before
// tools_ is released. A running ReaderCommand may still hold its own share of the driver.
PhotoCertIDVC::~PhotoCertIDVC() {
  if (timer_) timer_->cancel();
  if (statusProbe_) statusProbe_->forget();
  readerList_.reset();
  tools_.reset();
}

QString PhotoCertIDVC::textIn(const QVariantMap &map, const char *key) {
  return ReplyValues::textOf(map.value(QString::fromLatin1(key)));
}

void PhotoCertIDVC::loadView() { setView(newScreenRoot()); }

void PhotoCertIDVC::viewWillAppear(bool /*animated*/) {
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

void PhotoCertIDVC::viewDidLoad() {
  View *root = view();
  if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
  buildTitleBar(root);

  // The white content area starts below the title bar and fills the rest of the root.
  auto *content = new View(QRectF(0, kTitleBarBottom, root->width(), root->height() - kTitleBarBottom));
  content->setBackgroundColor(Qt::white);
  root->addSubview(content);
  buildButtons(root);

  photoView_ = new PhotoCertIDView(QRectF(0, 164, root->width(), 120));
  photoView_->setBackgroundColor(Qt::transparent);
  root->addSubview(photoView_);

  // The central is consumed here, so a second build would fall back to ReaderLink::makeCentral().
  tools_ = std::make_shared<BleTool>(
      this, pendingCentral_ ? std::move(pendingCentral_) : ReaderLink::makeCentral());
  statusProbe_ = std::make_shared<StatusProbe>();
  // The probe must point at the driver before the poll starts, or every tick would report the link
  // as down.
  statusProbe_->tool = tools_.get();
  sendRequest();
  startConnectionPoll();
}

void PhotoCertIDVC::buildTitleBar(View *root) {
  // Offsets run from the right edge: with a width of 320, the commit button sits at x 260 and the
  // light at x 200.
  titleBar_ = addTitleBar(root, this, QStringLiteral("开卡信息"), false, false, 0);

  commitButton_ = new Button(QRectF(root->width() - 60, 6, 50, 32));
  commitButton_->setTitle(QStringLiteral("提交"));
  commitButton_->setTitleColor(Qt::white);
  commitButton_->setBackgroundColor(Qt::transparent);
  commitButton_->addTarget(
      Button::Event::TouchUpInside, [this] { commitBtnAction(); }, this);
  titleBar_->addSubview(commitButton_);

  statusLight_ = new View(QRectF(root->width() - 120, 17, 10, 10));
  statusLight_->setCornerRadius(5);
  statusLight_->setBackgroundColor(Qt::green);
  titleBar_->addSubview(statusLight_);
}

void PhotoCertIDVC::buildButtons(View *root) {
  // Both buttons share this centred frame (x 85 when the width is 320). The scan button starts
  // hidden and disabled, and showLinkState decides which of the two shows.
  const QRectF frame((root->width() - 150) / 2, 94, 150, 40);
  scanBtn_ = photoCertIdOrangeButton(frame, QStringLiteral("获取身份证"));
  scanBtn_->addTarget(
      Button::Event::TouchUpInside, [this] { getCardInfoBtn(); }, this);
  scanBtn_->setEnabled(false);
  scanBtn_->setHidden(true);
  root->addSubview(scanBtn_);

  searchButton_ = photoCertIdOrangeButton(frame, QStringLiteral("请连接读卡器"));
  searchButton_->addTarget(
      Button::Event::TouchUpInside, [this] { searchBlueTool(); }, this);
  root->addSubview(searchButton_);
}

// ---- the link ----

void PhotoCertIDVC::startConnectionPoll() {
  timer_ = DispatchTimerSource::timerWithInterval(kPollIntervalMs);
  const std::shared_ptr<StatusProbe> probe = statusProbe_;
  // Taken here, on the main thread, and read only there.
  const QPointer<PhotoCertIDVC> screen(this);
  // The handler runs off the main thread. It holds the probe by shared_ptr, so the probe outlives
  // the screen, and it only posts the result to the main thread, where the QPointer drops it if
  // the screen is gone.
  timer_->setEventHandler([probe, screen] {
    const bool connected = probe->connected();
    Dispatch::async_main(nullptr, [screen, connected] {
      if (screen) screen->showLinkState(connected);
    });
  });
  timer_->resume();
}

// Ignored once leaving has begun or the buttons are gone. While the reader is up, each tick
// alternates the light between green and yellow, starting with green. While it is down, the light
// turns red and the scan button is left as it was.
void PhotoCertIDVC::showLinkState(bool connected) {
  if (isBackActionDisconnect_ || !searchButton_) return;
  if (connected) {
    searchButton_->setHidden(true);
    scanBtn_->setHidden(isHaveCertInfo_);
    statusLight_->setBackgroundColor(blinkFlag_ ? Qt::green : Qt::yellow);
    blinkFlag_ = !blinkFlag_;
  } else {
    searchButton_->setHidden(false);
    statusLight_->setBackgroundColor(Qt::red);
  }
}

void PhotoCertIDVC::searchBlueTool() {
  // Refused while any reader command or opening answer is pending.
  if (!readerFreeForTheAgent() || !tools_) return;
  QVariantList found;
  {
    ReaderCommand command(*this);
    showHUDWithMSG(QStringLiteral("正在搜索蓝牙......"));
    // Blocks for kScanSeconds (4 s) while the run loop keeps turning.
    found = command.tool().ScanDeiceList(kScanSeconds);
    // If the screen was destroyed during the scan, nothing of it may be touched, and the command's
    // destructor skips the busy flag.
    if (command.screenGone()) return;
    hideCurrentHUD();
    scanBtn_->setEnabled(true);
  }
  const QVariantList readers = ReaderChoiceList::namedDevices(found);
  if (readers.isEmpty()) {
    showAlertViewWithTitle_message(QStringLiteral("提示"), QStringLiteral("搜索不到蓝牙,请重试"));
    return;
  }
  // Assigning replaces any list still open, which its unique_ptr destroys.
  readerList_ = ReaderChoiceList::show(readers, this);
}

void PhotoCertIDVC::sureDoneWith(const QVariantMap &row) {
  // The list is closed even when the choice is then refused.
  ReaderChoiceList::close(readerList_);
  if (!readerFreeForTheAgent() || !tools_) return;
  currentBluetoolUUID_ = row.value(QStringLiteral("uuid")).toString();
  ReaderCommand command(*this);
  showHUDWithMSG(QStringLiteral("正在连接蓝牙......"));
  // Cleared before connecting so that a callback arriving during connectBt can be told apart from
  // none at all.
  connectResultHeard_ = false;
  const bool connected = command.tool().connectBt(currentBluetoolUUID_);
  if (command.screenGone()) return;
  // A connect that ends without telling its outcome must not leave the
  // connecting overlay up for good.
  if (!connected && !connectResultHeard_) BR_connectResult(false);
}

// Success replaces the connecting overlay with a 1.5-second text. A failure shows an alert, which
// also hides the overlay, unless the drop comes from backAction's own disconnect.
void PhotoCertIDVC::BR_connectResult(bool connected) {
  connectResultHeard_ = true;
  if (connected) {
    ShowProgressHUDwithMessage(QStringLiteral("读卡器连接成功，请继续操作"));
  } else if (!isBackActionDisconnect_) {
    showAlertViewWithTitle_message(QStringLiteral("读卡器连接断开"),
                                   QStringLiteral("请检查以下项目:\n1.读卡器是否正常\n2.手机蓝牙是否打开"));
  }
}

// ---- the identity ----

void PhotoCertIDVC::getCardInfoBtn() {
  if (!readerFreeForTheAgent() || !tools_) return;
  // A live link reads the card at once; otherwise the agent is sent through the reader search
  // first.
  if (tools_->connectStatus()) {
    readCard();
  } else {
    searchBlueTool();
  }
}

void PhotoCertIDVC::readCard() {
  if (readerBusy_ || !tools_) return;
  QVariantMap card;
  {
    ReaderCommand command(*this);
    showHUDWithMSG(QStringLiteral("正在读取身份证信息....."));
    // Blocks until the reader answers, with the busy flag set for the whole call.
    card = command.tool().readIDCardS();
    if (command.screenGone()) return;
    scanBtn_->setEnabled(true);
    hideCurrentHUD();
  }
  const QString baseInfo = textIn(card, "baseInfo");
  QVariantMap identity;
  if (!baseInfo.isEmpty()) {
    ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), true);
    // An unparseable baseInfo gives an empty map, and so an empty identity.
    const QVariantMap fields = IdCardRecord::parseBaseInfo(baseInfo).value_or(QVariantMap());
    identity = identityRecord(textIn(fields, "name"), textIn(fields, "idNum"), textIn(fields, "address"));
    hideCurrentHUD();
  }
  // A read that gave nothing usable (no data, unreadable or blank data) is a
  // failed read: the identity known so far stays.
  if (identity.isEmpty()) {
    // Failed reads upload the reader log before alerting.
    uploadLog();
    showAlertViewWithTitle_message(QStringLiteral("提示"),
                                   QStringLiteral("读取身份证信息失败,请检查身份证放置"));
    return;
  }
  idInfo_ = identity;
  showIdentity(identity);
}

// Trims each value and drops it when nothing is left: a name of "  Li  " becomes "Li", an address
// of "   " is omitted, and three blank values give an empty map.
QVariantMap PhotoCertIDVC::identityRecord(const QString &name, const QString &idNum, const QString &address) {
  // Card fields come padded with blanks; a value of blanks only is none.
  QVariantMap identity;
  const auto keep = [&identity](const char *key, const QString &value) {
    if (!value.trimmed().isEmpty()) identity.insert(QString::fromLatin1(key), value.trimmed());
  };
  keep("name", name);
  keep("idNum", idNum);
  keep("address", address);
  return identity;
}

void PhotoCertIDVC::showIdentity(const QVariantMap &identity) {
  // The view is raised even for an empty identity; an empty map leaves the rows as they were.
  if (!photoView_) return;
  photoView_->raise();
  if (identity.isEmpty()) return;
  photoView_->reloadViewDataID_Name_Address(textIn(identity, "idNum"), textIn(identity, "name"),
                                            textIn(identity, "address"));
}

void PhotoCertIDVC::sendRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // Makes this screen the service's target, so the reply comes back to requestDidFinished or
  // requestFailed.
  service.setTarget(this);
  // A missing "orderCode" sends an invalid QVariant.
  service.getOrderCodeInfo({{QStringLiteral("orderCode"), orderInfo_.value(QStringLiteral("orderCode"))}});
}

void PhotoCertIDVC::handleOrderInfo() {
  const QVariantMap body = bussineDataService::sharedDataService().rspInfo().toMap();
  const QString isRealName = textIn(body, "isRealName");
  // "0" means the server holds the identity and "1" means the card must be read; any other value
  // changes nothing.
  if (isRealName == QLatin1String("0")) {
    idInfo_ = identityRecord(textIn(body, "custName"), textIn(body, "custNo"), textIn(body, "custAddr"));
    showIdentity(idInfo_);
    // A stored identity without a single value is no identity: the card
    // must be read, so the read button stays.
    isHaveCertInfo_ = !idInfo_.isEmpty();
  } else if (isRealName == QLatin1String("1")) {
    isHaveCertInfo_ = false;
  }
}

// ---- replies ----

void PhotoCertIDVC::requestDidFinished(const QVariantMap &result) {
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  // All overlays are hidden before dispatching; a code that matches none of the three is dropped.
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  if (code == OrderCodeMessage::getBizCode()) {
    handleOrderInfo();
  } else if (code == CommitOpenUserMessage::getBizCode()) {
    // Clearing the wait before handling lets readerFreeForTheAgent() become true again.
    openingAwaitsAnswer_ = false;
    handleCommitReply();
  } else if (code == SueccOpenUserMessage::getBizCode()) {
    openingAwaitsAnswer_ = false;
    handleReportReply();
  }
}

void PhotoCertIDVC::requestFailed(const QVariantMap &result) {
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  const QString message = textIn(result, "MSG");
  if (code == OrderCodeMessage::getBizCode()) {
    // A failed order lookup re-enables the scan button so the agent can read the card instead.
    if (scanBtn_) {
      scanBtn_->setEnabled(true);
      scanBtn_->setUserInteractionEnabled(true);
    }
    ShowProgressHUDwithMessage(message);
  } else if (code == CommitOpenUserMessage::getBizCode()) {
    openingAwaitsAnswer_ = false;
    uploadLog();
    // A failure without a message (JSON null or none) gets the form's own text.
    const bool noMessage = ReplyValues::isNothing(result.value(QStringLiteral("MSG")));
    showAlertViewWithTitle_message(QStringLiteral("提示"),
                                   noMessage ? QStringLiteral("订单信息提交失败") : message);
  } else if (code == SueccOpenUserMessage::getBizCode()) {
    openingAwaitsAnswer_ = false;
    uploadLog();
    // The server's message is shown as it came, even when empty.
    showAlertViewWithTitle_message(QStringLiteral("提示"), message);
  }
}

// ---- leaving ----

void PhotoCertIDVC::backAction() {
  if (timer_) timer_->cancel();
  // Set before disconnecting, so the poll and the disconnect callback stay silent from here on.
  isBackActionDisconnect_ = true;
  // The copy keeps the driver alive through disconnectBt, and the QPointer catches the screen
  // being destroyed during that call.
  if (const std::shared_ptr<BleTool> tool = tools_) {
    const QPointer<PhotoCertIDVC> alive(this);
    tool->disconnectBt();
    if (!alive) return;
  }
  PushedScreen::backAction();
}

// ---- overlays and alerts ----

void PhotoCertIDVC::showHUDWithMSG(const QString &text) {
  ApplicationWindow *window = &ApplicationWindow::shared();
  // Any earlier overlay is removed first, so only one shows at a time.
  ProgressHUD::hideAllHUDsForView(window, false);
  ProgressHUD *hud = ProgressHUD::showHUDAddedTo(window, true);
  hud->setMode(ProgressHUD::Mode::Text);
  hud->setLabelText(text);
}

void PhotoCertIDVC::ShowProgressHUDwithMessage(const QString &text) {
  ApplicationWindow *window = &ApplicationWindow::shared();
  ProgressHUD::hideAllHUDsForView(window, false);
  ProgressHUD::showText(window, text, kShortOverlayMs);
}

void PhotoCertIDVC::hideCurrentHUD() { ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false); }

void PhotoCertIDVC::showAlertViewWithTitle_message(const QString &title, const QString &message) {
  hideCurrentHUD();
  // A single-button alert with no delegate; pressing the button only closes it.
  auto *alert = new AlertView(title, message, nullptr, QStringLiteral("确定"));
  alert->show();
}
