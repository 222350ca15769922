// Links from other applications through the application delegate's two
// entries: the marker tests, the three query readers, key mode with its
// device key, the product, contract and fans pages, the open-app link, the
// share platforms' callbacks and the payment host, with the screens they
// open recorded (OutsideInputs.h says how the bytes are read). The link
// router reads the same text. Nothing may crash, hang or leak; a share in
// progress is over once a link came, and without the tab frame, or through
// the older entry, no screen opens.

#include <QUrl>
#include <cstdint>

#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "shell/UrlParser.h"
#include "tests/fuzz/OutsideInputs.h"
#include "tests/fuzz/RecordedScreens.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RecordedScreens::setUp("link_fuzz");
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
  AppDelegate &app = RecordedScreens::app();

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

  ShareService::setCurrent(nullptr);
  ChatAppSDK::setCurrent(nullptr);
  return 0;
}
