#pragma once

#include <QPointer>
#include <utility>

#include "platform/ui/View.h"

// A strong reference to a view, for a screen that takes a view out of its
// superview and shows it again later (a sheet kept between uses). While held,
// removeFromSuperview leaves the view alive; when the last holder lets go of
// a view that is in no superview, the view is deleted. A view inside a
// superview is still deleted with it, and the reference then reads as null.
template <typename T>
class Retained {
 public:
  Retained() = default;
  Retained(T *view) : view_(view) { retain(); }  // NOLINT(google-explicit-constructor): used like a pointer
  Retained(const Retained &other) : view_(other.view_) { retain(); }
  Retained(Retained &&other) noexcept : view_(std::exchange(other.view_, nullptr)) {}
  Retained &operator=(Retained other) noexcept {
    std::swap(view_, other.view_);
    return *this;
  }
  ~Retained() { release(); }

  T *get() const { return view_.data(); }
  T *operator->() const { return get(); }
  explicit operator bool() const { return !view_.isNull(); }

 private:
  void retain() {
    if (view_) ++static_cast<View *>(view_.data())->retainers_;
  }
  void release() {
    if (!view_) return;
    View *view = view_.data();
    view_ = nullptr;
    if (--view->retainers_ == 0) view->deleteIfUnkept();
  }

  QPointer<T> view_;
};
