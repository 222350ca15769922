#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/ShareService.h"

// The share service of this build: it keeps its registration and the
// connected platforms in order, and records every call in OutsideServiceLog.
// A share sheet stays open until answerShare() says how the share went.
class ShareServiceStandIn : public ShareService {
 public:
  // Goes to answerShare() while the sheet it came with is still the open one;
  // later, or once the stand-in is gone, it does nothing.
  using SheetAnswer = std::function<void(int shareType, ShareResponseState state)>;
  // Shows each opened sheet to the user. Without one, only answerShare()
  // closes a sheet.
  using SheetShower = std::function<void(const ShareSheetRequest &request, const SheetAnswer &answer)>;
  static void setSheetShower(SheetShower shower);

  void registerApp(const QString &appKey) override;
  void connectPlatform(const ShareConnector &connector) override;
  void setInterfaceOrientationMask(int mask) override;
  void showShareActionSheet(const ShareSheetRequest &request, ShareResult result) override;
  void cancelAuthWithType(int shareType) override;
  // Recorded; answers what setOpenUrlAnswer() set (true unless told).
  bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                     ChatAppDelegate *chatAppDelegate) override;
  void setOpenUrlAnswer(bool answer) { openUrlAnswer_ = answer; }
  QList<QUrl> openedUrls() const { return openedUrls_; }

  // The last sheet asked for, and whether it still waits for an answer.
  std::optional<ShareSheetRequest> lastShareSheet() const { return lastSheet_; }
  bool isShareSheetOpen() const { return static_cast<bool>(pendingResult_); }
  // Reports a step of the open sheet's share; any state but Begin closes the
  // sheet. Nothing happens when no sheet is open.
  void answerShare(int shareType, ShareResponseState state, const QString &errorDescription = QString());

  QString appKey() const { return appKey_; }
  QList<ShareConnector> connectors() const { return connectors_; }
  int interfaceOrientationMask() const { return orientationMask_; }

 private:
  QString appKey_;
  QList<ShareConnector> connectors_;
  int orientationMask_ = 0;
  bool openUrlAnswer_ = true;
  QList<QUrl> openedUrls_;
  std::optional<ShareSheetRequest> lastSheet_;
  ShareResult pendingResult_;
  // Alive while the open sheet waits; the shower's answer holds it weakly.
  std::shared_ptr<int> openSheet_;
};
