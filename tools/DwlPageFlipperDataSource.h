#pragma once

#include <QtGlobal>

#include "platform/WeakRef.h"

class DwlPageFlipper;
class View;

// Gives a DwlPageFlipper its pages. Both operations are required.
class DwlPageFlipperDataSource : public virtual Trackable {
 public:
  virtual ~DwlPageFlipperDataSource() = default;
  virtual qint64 numberOfPagesForPageFlipper(DwlPageFlipper &flipper) = 0;
  // The view of a page (counted from 1), sized by the data source; the
  // flipper adds it as it is. nullptr: the page shows empty.
  virtual View *viewForPage_inFlipper(qint64 page, DwlPageFlipper &flipper) = 0;
};
