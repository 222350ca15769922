#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// Told which row of a QVRPopListView the agent chose.
class QVRPopListViewDelegate : public virtual Trackable {
 public:
  virtual ~QVRPopListViewDelegate() = default;

  // The chosen row's dictionary as it stands in the rows (empty when done is
  // pressed before any tap). Closing the list here with dissViewClose() and
  // dropping it is safe.
  virtual void sureDoneWith(const QVariantMap &row) = 0;
};
