#include "platform/ui/Responder.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

Responder *Responder::current_ = nullptr;
QPointer<View> Responder::currentView_;
bool Responder::handingOver_ = false;

Responder::~Responder() {
  if (current_ != this) return;
  current_ = nullptr;
  currentView_ = nullptr;
  Keyboard::hide();
}

View *Responder::firstResponderView() { return current_ != nullptr ? currentView_.data() : nullptr; }

bool Responder::takeFirstResponder(View &self) {
  if (current_ != nullptr && current_ != this) {
    handingOver_ = true;
    const bool resigned = current_->resignFirstResponder();
    handingOver_ = false;
    if (!resigned) return false;
  }
  current_ = this;
  currentView_ = &self;
  return true;
}

void Responder::releaseFirstResponder() {
  if (current_ != this) return;
  current_ = nullptr;
  currentView_ = nullptr;
  if (!handingOver_) Keyboard::hide();
}
