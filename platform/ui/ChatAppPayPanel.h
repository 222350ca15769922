#pragma once

#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/ui/View.h"

class Button;
class Label;

// What the chat app would show for a pay request, on the key window over a
// dimmed backdrop: a small white panel with the amount, what is paid for
// (the product and the order) and the payee, as the chat app's servers tell
// them, and the buttons "已支付" and "取消支付". Either
// button takes the panel away and answers the request paid or cancelled
// (the stand-in SDK tells the seller's server before the screen returns);
// the backdrop takes no touches, as the chat app holds the screen.
class ChatAppPayPanel : public View {
  Q_OBJECT

 public:
  static constexpr double kPanelWidth = 260;
  static constexpr double kPanelHeight = 250;
  static constexpr double kButtonHeight = 40;

  explicit ChatAppPayPanel(ChatAppSDKStandIn::PayAnswer onAnswer);
  ~ChatAppPayPanel() override;

  // The chat app's pay requests show a panel from now on.
  static void install();
  // The panel on screen, or nullptr.
  static ChatAppPayPanel *visiblePanel();

  View *panel() const { return panel_; }
  Label *titleLabel() const { return titleLabel_; }
  Label *amountLabel() const { return amountLabel_; }
  Label *descriptionLabel() const { return descriptionLabel_; }
  Label *payeeLabel() const { return payeeLabel_; }
  Button *paidButton() const { return paidButton_; }
  Button *cancelButton() const { return cancelButton_; }

  void show();
  // What the request is for; nothing when it could not be told.
  void showDetails(const std::optional<ChatAppSDKStandIn::PayDetails> &details);
  // Only the first answer counts.
  void answer(bool paid);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  ChatAppSDKStandIn::PayAnswer answer_;
  View *panel_;
  Label *titleLabel_;
  Label *amountLabel_;
  Label *descriptionLabel_;
  Label *payeeLabel_;
  Button *paidButton_;
  Button *cancelButton_;
};
