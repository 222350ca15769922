// Links from other applications through the link readers: the hand-over
// line the channel writes, the application delegate's two entries (the
// marker tests, the three query readers, key mode with its device key, the
// product, contract and fans pages, the open-app link, the share platforms'
// callbacks and the payment host) with the screens they open recorded
// (OutsideInputs.h says how the bytes are read), and the link router. Nothing
// may crash, hang or leak; a share in progress is over once a link came, and
// without the tab frame, or through the older entry, no screen opens.
//
// Every line written while the link is handled (the hand-over line, the
// delegate's, Qt's own messages) is kept: none may show either half of a
// planted marker, as written or decoded, but for a marker that lies wholly
// inside the link's host or path as the log's rule shows them, on the
// hand-over line, and a marker the link spells itself. link_screens_fuzz
// makes the screens the link opens and checks their lines; made here, they
// would take most of each input's time.

#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/OutsideMessage.h"
#include "shell/UrlParser.h"
#include "tests/fuzz/LinkRun.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/fuzz/RecordedScreens.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RecordedScreens::setUp("link_fuzz");
  RecordedScreens::systemServices();
  RecordedScreens::expectPlantedKeysAsListed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using RecordedScreens::fail;
  const OutsideInputs::LinkInput input = OutsideInputs::linkInput(
      QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
  const RecordedScreens::LinkRun run(!input.withoutTabFrame);
  AppDelegate &app = RecordedScreens::app();

  // As the channel writes a link it was handed: by its shape, which shows
  // the host and the path by design.
  QStringList handOver;
  if (const std::optional<OutsideMessage> message = OutsideMessage::fromLink(input.text))
    handOver << message->forLog();

  // As a link is read when it is handed over.
  const QUrl url(input.text, QUrl::TolerantMode);
  app.setIsShare(input.shareInProgress);
  app.application_openURL_sourceApplication_annotation(url, QString(), QVariant());
  if (app.isShare()) fail("a share stays in progress after a link");
  if (input.withoutTabFrame && !RecordedScreens::opened().isEmpty())
    fail("a screen opened without the tab frame");

  const qsizetype before = RecordedScreens::opened().size();
  app.application_handleOpenURL(url);
  if (RecordedScreens::opened().size() != before) fail("the older entry opened a screen");

  UrlParser::routeForUrl(input.text);
  RecordedScreens::settle();

  const QStringList written = RecordedScreens::takeLines();
  if (input.hidden.none()) return 0;
  const bool handOverShows = RecordedScreens::namesPlantedMarkers(
      handOver, input.hidden & ~OutsideInputs::addressPiecesShown(input.text));
  if (RecordedScreens::namesPlantedMarkers(written, input.hidden) || handOverShows) std::abort();
  return 0;
}
