#pragma once

#include <QVariantList>

#include "platform/WeakRef.h"

// The frame around the web home page: opens and shuts its slide-out list.
class FirstDelegate : public virtual Trackable {
 public:
  virtual ~FirstDelegate() = default;
  virtual void ShowList() {}
};

// The frame's slide-out list: takes the rows the home data names.
class FirTabDelegate : public virtual Trackable {
 public:
  virtual ~FirTabDelegate() = default;
  virtual void SetTab(const QVariantList & /*rows*/) {}
};
