#pragma once

#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/View.h"

class Button;
class Label;

// What the share service would show for a share to one platform, on the key
// window over a dimmed backdrop: a small white panel naming the platform and
// the text, with "分享成功", "分享失败" and "取消". Each button takes the panel
// away and answers that state; a failure carries the stand-in's own error.
class SharePlatformPanel : public View {
  Q_OBJECT

 public:
  static constexpr double kPanelWidth = 280;
  static constexpr double kPanelHeight = 170;
  static constexpr double kButtonHeight = 40;
  // The error a failure answers with.
  static constexpr long kFailureCode = -1;
  static QString failureDescription() { return QStringLiteral("分享失败"); }

  SharePlatformPanel(const ShareServiceStandIn::OnePlatformShare &share,
                     ShareServiceStandIn::OnePlatformAnswer answer);
  ~SharePlatformPanel() override;

  // The share service's one-platform shares show a panel from now on.
  static void install();
  // The panel on screen, or nullptr.
  static SharePlatformPanel *visiblePanel();

  View *panel() const { return panel_; }
  Label *titleLabel() const { return titleLabel_; }
  Label *textLabel() const { return textLabel_; }
  Button *successButton() const { return successButton_; }
  Button *failureButton() const { return failureButton_; }
  Button *cancelButton() const { return cancelButton_; }

  void show();
  // Only the first answer counts.
  void answer(int state);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  Button *addButton(const QString &title, int index, int state);

  ShareServiceStandIn::OnePlatformAnswer answer_;
  View *panel_;
  Label *titleLabel_;
  Label *textLabel_;
  Button *successButton_;
  Button *failureButton_;
  Button *cancelButton_;
};
