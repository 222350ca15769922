// The screens a link from another application opens, and the lines they
// write. The link goes through the application delegate with the screens
// recorded (OutsideInputs.h says how the bytes are read); the contract,
// product and fans pages and the key-mode sign-in it opened are then made for
// real from the account and catalogue libraries and their views loaded. A
// key-mode sign-in goes nowhere, and goes back to the partner as a successful
// one does. Nothing may crash, hang or leak.
//
// Every line written meanwhile is kept: none may show either half of a
// planted marker, as written or decoded, but for a marker that lies wholly
// inside a part the line shows by design, as the log's rule has it: the title of a
// fans share on the "fans share:" line, the host and path of the link on the
// key-mode link line and of its return address on the lines that open it or
// refuse its host. A marker the link spells itself is excused too. What the
// link readers make of the pairs is not enough to go by: the key-mode reader
// takes all after "return" as one value.

#include <QList>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <cstdlib>

#include "account/AccountScreens.h"
#include "account/KeyMode.h"
#include "catalog/CatalogScreens.h"
#include "platform/KeyModeMarker.h"
#include "platform/Log.h"
#include "protocol/HttpConnector.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tests/fuzz/LinkRun.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/fuzz/RecordedScreens.h"

namespace {

// The recorded screens that write what their link carries.
const QStringList kLinkScreens = {"ContractVC", "ProductShareVC", "FansVC", "ZorvikLogin"};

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

// The markers that lie wholly inside the parts of the link that its screens'
// lines show by design.
struct ShownByDesign {
  OutsideInputs::MarkerPieces fansTitle;
  OutsideInputs::MarkerPieces link;
  OutsideInputs::MarkerPieces returnAddress;

  explicit ShownByDesign(const QList<RecordedScreens::Opened> &recorded) {
    for (const RecordedScreens::Opened &opened : recorded) {
      const auto argument = [&opened](const char *name) {
        return opened.arguments.value(QLatin1String(name)).toString();
      };
      if (opened.name == QLatin1String("FansVC")) {
        fansTitle |= OutsideInputs::markersWhollyIn(
            OutsideInputs::markerPieces(opened.arguments.value(QLatin1String(ScreenRegistry::kParamsArgument))
                                            .toMap()
                                            .value(QStringLiteral("sharetitle"))
                                            .toString()));
      } else if (opened.name == QLatin1String("ZorvikLogin")) {
        // The link as it came, else as decoded, as the sign-in logs it.
        const QString received = argument(ScreenRegistry::kReceivedLinkArgument);
        link |= OutsideInputs::addressPiecesShown(
            received.isEmpty() ? argument(ScreenRegistry::kPassUrlArgument) : received);
        returnAddress |= OutsideInputs::addressPiecesShown(argument(ScreenRegistry::kReturnUrlArgument));
      }
    }
  }

  // What the line shows by design, told by how it starts.
  OutsideInputs::MarkerPieces on(const QString &line) const {
    const auto starts = [&line](const char *text) { return line.startsWith(QLatin1String(text)); };
    if (starts("fans share: ")) return fansTitle;
    if (starts("key mode: link pairs ")) return {};
    if (starts("key mode: link ")) return link;
    if (starts("key mode: opening the return address ") ||
        starts("key mode: the return address leads to a host not listed")) {
      return returnAddress;
    }
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RecordedScreens::setUp("link_screens_fuzz");
  RecordedScreens::systemServices();
  // A sign-in reaches no server.
  for (bussineDataService *service :
       {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
    service->setServersUrl(QStringLiteral("nowhere:"));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const OutsideInputs::LinkInput input = OutsideInputs::linkInput(
      QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
  const RecordedScreens::LinkRun run(!input.withoutTabFrame);

  AppDelegate &app = RecordedScreens::app();
  app.setIsShare(input.shareInProgress);
  app.application_openURL_sourceApplication_annotation(QUrl(input.text, QUrl::TolerantMode), QString(),
                                                       QVariant());
  loadLinkScreens();
  RecordedScreens::settle();

  const QStringList written = RecordedScreens::takeLines();
  if (input.hidden.none()) return 0;
  const ShownByDesign shown(RecordedScreens::opened());
  if (RecordedScreens::namesPlantedMarkers(
          written, [&](const QString &line) { return input.hidden & ~shown.on(line); }))
    std::abort();
  return 0;
}
