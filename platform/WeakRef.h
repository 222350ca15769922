#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <type_traits>

// What a not-owned reference can watch without the object being a QObject:
// every delegate and data-source interface derives from it (virtually, as
// one object often answers several of them), so a view never calls into a
// delegate that is gone, whatever kind of object answers it.
class Trackable {
 public:
  Trackable() : alive_(std::make_shared<char>()) {}
  // A copy is another object with a life of its own.
  Trackable(const Trackable & /*other*/) : Trackable() {}
  Trackable &operator=(const Trackable & /*other*/) { return *this; }
  virtual ~Trackable() = default;

  std::weak_ptr<const void> lifetime() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

// The one kind of not-owned reference (a delegate, a data source, a target).
// It reads as null once the object behind it is gone: a Trackable by its
// lifetime, any other QObject by a QPointer; only an object that is neither
// is kept as a plain pointer.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T *object)  // NOLINT(google-explicit-constructor): used like a pointer
      : raw_(object) {
    if (object == nullptr) return;
    if constexpr (std::is_base_of_v<Trackable, T>) {
      lifetime_ = static_cast<const Trackable *>(object)->lifetime();
      tracked_ = true;
    } else if constexpr (std::is_polymorphic_v<T>) {
      qobject_ = dynamic_cast<QObject *>(object);
      tracked_ = qobject_ != nullptr;
    }
  }

  T *get() const {
    if (!tracked_) return raw_;
    if constexpr (std::is_base_of_v<Trackable, T>) {
      return lifetime_.expired() ? nullptr : raw_;
    } else {
      return qobject_.isNull() ? nullptr : raw_;
    }
  }
  T *operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T *other) const { return get() == other; }

 private:
  T *raw_ = nullptr;
  std::weak_ptr<const void> lifetime_;
  QPointer<QObject> qobject_;
  bool tracked_ = false;
};
