#pragma once

#include <QString>

#include "platform/WeakRef.h"

// What a screen answers for its title bar. Each operation is optional: the
// bar calls one only when the matching responds...() says so.
class TitleBarDelegate : public virtual Trackable {
 public:
  virtual ~TitleBarDelegate() = default;

  virtual bool respondsToBackAction() const { return false; }
  virtual bool respondsToHomeAction() const { return false; }
  virtual bool respondsToSearchAction() const { return false; }

  // The return button was tapped.
  virtual void backAction() {}
  // The home button was tapped.
  virtual void homeAction() {}
  // The search key was pressed in the search field, with its text.
  virtual void searchAction(const QString &text) { (void)text; }
};
