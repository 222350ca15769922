// Links from other applications through the application delegate's two
// entries: the marker tests, the three query readers, key mode with its
// device key, the product, contract and fans pages, the open-app link, the
// share platforms' callbacks and the payment host, with the screens they
// open recorded (OutsideInputs.h says how the bytes are read). The link
// router reads the same text. Nothing may crash, hang or leak; a share in
// progress is over once a link came, and without the tab frame, or through
// the older entry, no screen opens.
//
// The screens a link opens are then made for real and their views loaded,
// so that they write their lines; a key-mode sign-in goes nowhere, and goes
// back to the partner as a successful one does. Every line written while the
// link is handled (the hand-over line, the delegate's, the screens', Qt's own
// messages) is kept: none may show a marker planted under a hidden key, as
// written or decoded. What the link readers make of the pairs is not enough
// to go by: the key-mode reader takes all after "return" as one value.

#include <QList>
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "account/AccountScreens.h"
#include "account/KeyMode.h"
#include "catalog/CatalogScreens.h"
#include "platform/Log.h"
#include "platform/OutsideMessage.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "protocol/HttpConnector.h"
#include "protocol/bussineDataService.h"
#include "shell/KeyModeMarker.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/fuzz/RecordedScreens.h"
#include "tests/support/RecordingSystemServices.h"

namespace {

// The recorded screens that write what their link carries.
const QStringList kLinkScreens = {"ContractVC", "ProductShareVC", "FansVC", "ZorvikLogin"};

QMutex &linesLock() {
  static QMutex lock;
  return lock;
}

// The lines written while the current input is handled.
QStringList &lines() {
  static QStringList kept;
  return kept;
}

void keepLine(const QString &line) {
  const QMutexLocker locker(&linesLock());
  lines().append(line);
}

// Behind the application's own handler, which masks Qt's messages first.
void keepQtMessage(QtMsgType, const QMessageLogContext &, const QString &message) { keepLine(message); }

QStringList takeLines() {
  const QMutexLocker locker(&linesLock());
  QStringList taken;
  taken.swap(lines());
  return taken;
}

// Addresses are opened by nothing outside the process.
RecordingSystemServices &systemServices() {
  static RecordingSystemServices services;
  return services;
}

// The real screen for a recorded one: its factory in place for a moment.
ViewController *realScreen(const RecordedScreens::Opened &opened) {
  registerAccountScreens();
  registerCatalogScreens();
  ViewController *screen = ScreenRegistry::create(opened.name, opened.arguments);
  RecordedScreens::registerRecorders();
  return screen;
}

void loadLinkScreens() {
  const QList<RecordedScreens::Opened> recorded = RecordedScreens::opened();
  for (const RecordedScreens::Opened &opened : recorded) {
    if (!kLinkScreens.contains(opened.name)) continue;
    ViewController *screen = realScreen(opened);
    if (screen == nullptr) RecordedScreens::fail("a link screen could not be made");
    screen->view();
    if (opened.name == QLatin1String("ZorvikLogin")) {
      // The sign-in it sent goes nowhere; a successful one goes back to the partner.
      bussineDataService::sharedDataService().httpCnctor().cancelRequest();
      const QString passUrl =
          opened.arguments.value(QLatin1String(ScreenRegistry::kPassUrlArgument)).toString();
      const QString returnKey = QLatin1String(ScreenRegistry::kReturnUrlArgument);
      if (carriesKeyModeMarker(passUrl) && opened.arguments.contains(returnKey))
        KeyMode::openReturnAddress(opened.arguments.value(returnKey).toString());
    }
    delete screen;
  }
}

// Every line that shows a marker is named before the input fails.
void expectNoMarker(const QStringList &written) {
  bool shown = false;
  for (const QString &line : written) {
    if (!OutsideInputs::showsPlantedMarker(line)) continue;
    std::fprintf(stderr, "a planted marker reached the log: %s\n", qPrintable(line));
    shown = true;
  }
  if (shown) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qInstallMessageHandler(keepQtMessage);
  RecordedScreens::setUp("link_fuzz");
  Log::setSink(keepLine);
  systemServices();
  // A sign-in reaches no server.
  for (bussineDataService *service :
       {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
    service->setServersUrl(QStringLiteral("nowhere:"));
  }
  for (const char *key : OutsideInputs::kPlantedKeys) {
    if (!Log::isSecretKey(QString::fromLatin1(key)))
      RecordedScreens::fail("a planted key is not a hidden one");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using RecordedScreens::fail;
  const OutsideInputs::LinkInput input = OutsideInputs::linkInput(
      QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
  // Fresh services for each input: the stand-ins keep what they were handed.
  ShareServiceStandIn share;
  ChatAppSDKStandIn chatApp;
  ShareService::setCurrent(&share);
  ChatAppSDK::setCurrent(&chatApp);
  RecordedScreens::reset(!input.withoutTabFrame);
  systemServices().opened.clear();
  takeLines();
  AppDelegate &app = RecordedScreens::app();

  // As the channel writes a link it was handed.
  if (const std::optional<OutsideMessage> message = OutsideMessage::fromLink(input.text))
    keepLine(message->forLog());

  // As a link is read when it is handed over.
  const QUrl url(input.text, QUrl::TolerantMode);
  app.setIsShare(input.shareInProgress);
  app.application_openURL_sourceApplication_annotation(url, QString(), QVariant());
  if (app.isShare()) fail("a share stays in progress after a link");
  if (input.withoutTabFrame && !RecordedScreens::opened().isEmpty())
    fail("a screen opened without the tab frame");
  loadLinkScreens();

  const qsizetype before = RecordedScreens::opened().size();
  app.application_handleOpenURL(url);
  if (RecordedScreens::opened().size() != before) fail("the older entry opened a screen");

  UrlParser::routeForUrl(input.text);
  RecordedScreens::settle();

  ShareService::setCurrent(nullptr);
  ChatAppSDK::setCurrent(nullptr);

  const QStringList written = takeLines();
  if (input.plantedMarkers) expectNoMarker(written);
  return 0;
}
