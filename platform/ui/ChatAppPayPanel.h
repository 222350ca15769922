#pragma once

#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/ui/View.h"

class Button;
class Label;

// What the chat app would show for a pay request, on the key window over a
// dimmed backdrop: a small white panel with "已支付" and "取消支付". Either
// button takes the panel away and answers the request paid or cancelled
// (the stand-in SDK tells the seller's server before the screen returns);
// the backdrop takes no touches, as the chat app holds the screen.
class ChatAppPayPanel : public View {
  Q_OBJECT

 public:
  static constexpr double kPanelWidth = 260;
  static constexpr double kPanelHeight = 150;
  static constexpr double kButtonHeight = 40;

  explicit ChatAppPayPanel(ChatAppSDKStandIn::PayAnswer onAnswer);
  ~ChatAppPayPanel() override;

  // The chat app's pay requests show a panel from now on.
  static void install();
  // The panel on screen, or nullptr.
  static ChatAppPayPanel *visiblePanel();

  View *panel() const { return panel_; }
  Label *titleLabel() const { return titleLabel_; }
  Button *paidButton() const { return paidButton_; }
  Button *cancelButton() const { return cancelButton_; }

  void show();
  // Only the first answer counts.
  void answer(bool paid);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  ChatAppSDKStandIn::PayAnswer answer_;
  View *panel_;
  Label *titleLabel_;
  Button *paidButton_;
  Button *cancelButton_;
};
