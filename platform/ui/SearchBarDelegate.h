#pragma once

#include <QString>

#include "platform/WeakRef.h"

class SearchBar;

// What a search bar tells its delegate. Every operation is optional: the
// defaults allow editing and do nothing.
class SearchBarDelegate : public virtual Trackable {
 public:
  ~SearchBarDelegate() override = default;
  // False keeps the bar from editing (a tap into it does nothing).
  virtual bool searchBarShouldBeginEditing(SearchBar & /*searchBar*/) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar & /*searchBar*/) {}
  virtual void searchBarTextDidEndEditing(SearchBar & /*searchBar*/) {}
  // The user changed the text: typing, deleting or the clear button. Text
  // set from code is not told.
  virtual void searchBar_textDidChange(SearchBar & /*searchBar*/, const QString & /*searchText*/) {}
  // The keyboard's search key.
  virtual void searchBarSearchButtonClicked(SearchBar & /*searchBar*/) {}
  virtual void searchBarCancelButtonClicked(SearchBar & /*searchBar*/) {}
};
