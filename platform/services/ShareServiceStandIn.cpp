#include "platform/services/ShareServiceStandIn.h"

#include <utility>

#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kShareService = QStringLiteral("share");

ShareServiceStandIn::SheetShower &sheetShower() {
  static ShareServiceStandIn::SheetShower shower;
  return shower;
}

ShareServiceStandIn::OnePlatformShower &onePlatformShower() {
  static ShareServiceStandIn::OnePlatformShower shower;
  return shower;
}
}  // namespace

void ShareServiceStandIn::setSheetShower(SheetShower shower) { sheetShower() = std::move(shower); }

void ShareServiceStandIn::registerApp(const QString &appKey) {
  appKey_ = appKey;
  OutsideServiceLog::record(kShareService, QStringLiteral("registerApp"), {appKey});
}

void ShareServiceStandIn::connectPlatform(const ShareConnector &connector) {
  connectors_.append(connector);
  OutsideServiceLog::record(kShareService, QStringLiteral("connectPlatform"),
                            {static_cast<int>(connector.platform), connector.appKey, connector.appSecret,
                             connector.redirectUri, connector.handedOver});
}

void ShareServiceStandIn::setInterfaceOrientationMask(int mask) {
  orientationMask_ = mask;
  OutsideServiceLog::record(kShareService, QStringLiteral("setInterfaceOrientationMask"), {mask});
}

void ShareServiceStandIn::showShareActionSheet(const ShareSheetRequest &request, ShareResult result) {
  lastSheet_ = request;
  pendingResult_ = std::move(result);
  QVariantList types;
  for (const int type : request.shareTypes) types.append(type);
  OutsideServiceLog::record(kShareService, QStringLiteral("showShareActionSheet"),
                            {request.content.title, request.content.url, types});
  openSheet_ = std::make_shared<int>(0);
  if (!sheetShower()) return;
  sheetShower()(request,
                [this, sheet = std::weak_ptr<int>(openSheet_)](int shareType, ShareResponseState state) {
                  if (!sheet.expired()) answerShare(shareType, state);
                });
}

void ShareServiceStandIn::setOnePlatformShower(OnePlatformShower shower) {
  onePlatformShower() = std::move(shower);
}

void ShareServiceStandIn::showShareViewWithType(int shareType, const ShareContent &content,
                                                bool statusBarTips, ShareOutcomeResult result) {
  startOnePlatformShare({QStringLiteral("showShareViewWithType"), shareType, content, statusBarTips},
                        std::move(result));
}

void ShareServiceStandIn::shareContent(const ShareContent &content, int shareType, bool statusBarTips,
                                       ShareOutcomeResult result) {
  startOnePlatformShare({QStringLiteral("shareContent"), shareType, content, statusBarTips},
                        std::move(result));
}

void ShareServiceStandIn::startOnePlatformShare(OnePlatformShare share, ShareOutcomeResult result) {
  OutsideServiceLog::record(kShareService, share.call,
                            {share.shareType, share.content.content, share.content.title, share.content.url,
                             share.content.imageUrl, share.content.mediaType, share.statusBarTips});
  lastOnePlatform_ = share;
  // Held even when empty, so the share stays open until answered.
  pendingOnePlatform_ = result ? std::move(result) : [](const ShareOutcome &) {};
  openOnePlatform_ = std::make_shared<int>(0);
  if (!onePlatformShower()) return;
  onePlatformShower()(share, [this, open = std::weak_ptr<int>(openOnePlatform_)](
                                 int state, long errorCode, const QString &errorDescription) {
    if (!open.expired()) answerOnePlatformShare(state, errorCode, errorDescription);
  });
}

void ShareServiceStandIn::answerOnePlatformShare(int state, long errorCode, const QString &errorDescription) {
  if (!pendingOnePlatform_) return;
  // The share ends before the answer, which may start the next one.
  ShareOutcomeResult result =
      state == kShareStateBegin ? pendingOnePlatform_ : std::exchange(pendingOnePlatform_, nullptr);
  if (state != kShareStateBegin) openOnePlatform_.reset();
  if (result) result({lastOnePlatform_->shareType, state, errorCode, errorDescription});
}

void ShareServiceStandIn::cancelAuthWithType(int shareType) {
  OutsideServiceLog::record(kShareService, QStringLiteral("cancelAuthWithType"), {shareType});
}

void ShareServiceStandIn::answerShare(int shareType, ShareResponseState state,
                                      const QString &errorDescription) {
  if (!pendingResult_) return;
  // The sheet closes before the answer, which may open the next one.
  ShareResult result =
      state == ShareResponseState::Begin ? pendingResult_ : std::exchange(pendingResult_, nullptr);
  if (state != ShareResponseState::Begin) openSheet_.reset();
  result(shareType, state, errorDescription);
}

bool ShareServiceStandIn::handleOpenURL(const QUrl &url, const QString &sourceApplication,
                                        const QVariant &annotation, ChatAppDelegate *chatAppDelegate) {
  Q_UNUSED(chatAppDelegate);
  if (OutsideServiceLog::isRecording()) openedUrls_.append(url);
  OutsideServiceLog::record(kShareService, QStringLiteral("handleOpenURL"),
                            {url, sourceApplication, annotation});
  return openUrlAnswer_;
}
