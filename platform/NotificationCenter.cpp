#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver_name_object(QObject *observer, const QString &name, QObject *object,
                                                 Callback callback) {
  if (observer == nullptr || !callback) return;
  forgetDestroyed();
  registrations_.push_back({nextId_++, observer, name, object, object == nullptr, std::move(callback)});
}

void NotificationCenter::postNotificationName_object_userInfo(const QString &name, QObject *object,
                                                              const QVariantMap &userInfo) {
  const Notification notification{name, object, userInfo};
  // Observers may add or remove registrations, or be destroyed, while they
  // hear: walk the ids of this moment and look each one up again.
  std::vector<quint64> ids;
  for (const Registration &r : registrations_) {
    if (r.name == name && (r.anyObject || (r.object && r.object == object))) ids.push_back(r.id);
  }
  for (quint64 id : ids) {
    const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                                 [id](const Registration &r) { return r.id == id; });
    if (it == registrations_.end() || !it->observer) continue;
    const Callback callback = it->callback;  // the registration may go during the call
    callback(notification);
  }
  forgetDestroyed();
}

void NotificationCenter::removeObserver(QObject *observer) {
  std::erase_if(registrations_, [observer](const Registration &r) { return r.observer == observer; });
  forgetDestroyed();
}

void NotificationCenter::removeObserver_name_object(QObject *observer, const QString &name, QObject *object) {
  std::erase_if(registrations_, [&](const Registration &r) {
    return r.observer == observer && r.name == name && (object == nullptr || r.object == object);
  });
  forgetDestroyed();
}

int NotificationCenter::observerCount() const {
  return static_cast<int>(std::count_if(registrations_.begin(), registrations_.end(),
                                        [](const Registration &r) { return !r.observer.isNull(); }));
}

void NotificationCenter::forgetDestroyed() {
  std::erase_if(registrations_, [](const Registration &r) { return r.observer.isNull(); });
}
