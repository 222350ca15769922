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

  // A share to one platform: through the service's share view
  // ("showShareViewWithType") or straight away ("shareContent").
  struct OnePlatformShare {
    QString call;
    int shareType = 0;
    ShareContent content;
    bool statusBarTips = false;
  };
  // Like SheetAnswer, for the open one-platform share.
  using OnePlatformAnswer = std::function<void(int state, long errorCode, const QString &errorDescription)>;
  // Shows each one-platform share to the user. Without one, only
  // answerOnePlatformShare() ends it.
  using OnePlatformShower =
      std::function<void(const OnePlatformShare &share, const OnePlatformAnswer &answer)>;
  static void setOnePlatformShower(OnePlatformShower shower);

  void registerApp(const QString &appKey) override;
  void connectPlatform(const ShareConnector &connector) override;
  void setInterfaceOrientationMask(int mask) override;
  void showShareActionSheet(const ShareSheetRequest &request, ShareResult result) override;
  void showShareViewWithType(int shareType, const ShareContent &content, bool statusBarTips,
                             ShareOutcomeResult result) override;
  void shareContent(const ShareContent &content, int shareType, bool statusBarTips,
                    ShareOutcomeResult result) override;
  void cancelAuthWithType(int shareType) override;
  // Recorded; answers what setOpenUrlAnswer() set (true unless told).
  bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                     ChatAppDelegate *chatAppDelegate) override;
  void setOpenUrlAnswer(bool answer) { openUrlAnswer_ = answer; }
  // Kept only while OutsideServiceLog records.
  QList<QUrl> openedUrls() const { return openedUrls_; }

  // The last sheet asked for, and whether it still waits for an answer.
  std::optional<ShareSheetRequest> lastShareSheet() const { return lastSheet_; }
  bool isShareSheetOpen() const { return static_cast<bool>(pendingResult_); }
  // Reports a step of the open sheet's share; any state but Begin closes the
  // sheet. Nothing happens when no sheet is open.
  void answerShare(int shareType, ShareResponseState state, const QString &errorDescription = QString());

  // The last one-platform share asked for, and whether it still waits for an
  // answer; a newer share takes the place of one still waiting.
  std::optional<OnePlatformShare> lastOnePlatformShare() const { return lastOnePlatform_; }
  bool isOnePlatformShareOpen() const { return static_cast<bool>(pendingOnePlatform_); }
  // Reports a step of the open one-platform share; any state but begin ends
  // it. Nothing happens when none is open.
  void answerOnePlatformShare(int state, long errorCode = 0, const QString &errorDescription = QString());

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
  std::optional<OnePlatformShare> lastOnePlatform_;
  ShareOutcomeResult pendingOnePlatform_;
  std::shared_ptr<int> openOnePlatform_;

  void startOnePlatformShare(OnePlatformShare share, ShareOutcomeResult result);
};
