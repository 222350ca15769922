#pragma once

#include <QPointer>

class View;

// A view that takes typed keys: text fields and text views. At most one
// responder is first responder at a time; the stand-in keyboard (Keyboard)
// shows while there is one. Moving from one input to another keeps the
// keyboard up, as on the phone.
class Responder {
 public:
  Responder() = default;
  Responder(const Responder &) = delete;
  Responder &operator=(const Responder &) = delete;
  // A first responder that goes away gives up the keyboard without asking.
  virtual ~Responder();

  // Asks to take the keyboard: false when this input (its delegate) declines
  // or the current first responder will not give it up.
  virtual bool becomeFirstResponder() = 0;
  // Gives the keyboard up: false when the delegate will not end editing.
  virtual bool resignFirstResponder() = 0;
  bool isFirstResponder() const { return current_ == this; }

  // The view that is first responder now, or null.
  static View *firstResponderView();

 protected:
  // For becomeFirstResponder, once this input agreed: the current first
  // responder is asked to resign, and on yes `self` becomes first responder
  // without the keyboard going down in between. False when it refused.
  bool takeFirstResponder(View &self);
  // For the end of editing: this input is no longer first responder; the
  // keyboard hides unless another input is taking over.
  void releaseFirstResponder();
  // Ends editing without asking the delegate (View::endEditing with force).
  virtual void forceResignFirstResponder() = 0;

 private:
  friend class View;

  static Responder *current_;
  static QPointer<View> currentView_;
  static bool handingOver_;
};
