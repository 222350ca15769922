#pragma once

#include <QObject>
#include <QPointer>

// A reference that is not owned. When the object behind it is a QObject
// (every screen is), the reference reads as null once that object is gone,
// so a late callback never reaches a destroyed object.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T *object)  // NOLINT(google-explicit-constructor): used like a pointer
      : raw_(object), tracker_(dynamic_cast<QObject *>(object)), tracked_(tracker_ != nullptr) {}

  T *get() const {
    if (tracked_ && tracker_.isNull()) return nullptr;
    return raw_;
  }
  T *operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T *other) const { return get() == other; }

 private:
  T *raw_ = nullptr;
  QPointer<QObject> tracker_;
  bool tracked_ = false;
};
