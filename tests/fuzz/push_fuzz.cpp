// Push payloads through both notification entries of the application
// delegate, with the tab frame shown and without it, the screens they open
// recorded (OutsideInputs.h says how the bytes become a payload). Nothing
// may crash, hang or leak; with the tab frame each notification opens one
// screen on the tools tab, without it none, and the completion handler
// hears "no new data" exactly once.
//
// Every line written meanwhile (the hand-over line the channel writes, the
// delegate's, Qt's own messages) is kept: none may show either half of a
// marker planted as a value under a secret key, as written or decoded. One
// planted under a key no list names shows on the completion handler's line
// by design, which writes the payload with only secret values hidden: only
// the hand-over line, which shows no value at all, may not show it. A marker
// the payload spells itself, as written or as received, is excused.

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/OutsideMessage.h"
#include "platform/services/PushServiceStandIn.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/fuzz/RecordedScreens.h"

namespace {

void deliverBoth(const QVariantMap &payload, bool withTabFrame) {
  using RecordedScreens::fail;
  RecordedScreens::reset(withTabFrame);
  AppDelegate &app = RecordedScreens::app();
  app.application_didReceiveRemoteNotification(payload);
  QList<ApplicationDelegate::BackgroundFetchResult> results;
  app.application_didReceiveRemoteNotification_fetchCompletionHandler(
      payload, [&results](ApplicationDelegate::BackgroundFetchResult result) { results.append(result); });
  if (results != QList{ApplicationDelegate::kBackgroundFetchResultNoData})
    fail("the handler did not hear once");
  if (RecordedScreens::opened().size() != (withTabFrame ? 2 : 0)) fail("not one screen per notification");
  if (withTabFrame && RecordedScreens::tabFrame()->selectedIndex() != 3)
    fail("the tools tab is not selected");
  RecordedScreens::settle();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RecordedScreens::setUp("push_fuzz");
  RecordedScreens::expectPlantedKeysAsListed();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const OutsideInputs::PushInput input = OutsideInputs::pushInput(
      QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
  RecordedScreens::takeLines();
  // As the channel writes a payload it was handed.
  const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(input.payload)).toJson();
  QStringList handOver;
  if (const std::optional<OutsideMessage> message = OutsideMessage::fromPushJson(json))
    handOver << message->forLog();
  // A fresh service for each input: the stand-in keeps what it was handed.
  PushServiceStandIn push;
  PushService::setCurrent(&push);
  deliverBoth(input.payload, true);
  deliverBoth(input.payload, false);
  PushService::setCurrent(nullptr);

  const QStringList written = RecordedScreens::takeLines();
  const bool handOverShows =
      RecordedScreens::namesPlantedMarkers(handOver, input.hidden | input.hiddenOnHandOver);
  if (RecordedScreens::namesPlantedMarkers(written, input.hidden) || handOverShows) std::abort();
  return 0;
}
