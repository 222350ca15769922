#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

// Named notifications inside the application, delivered synchronously on the
// posting thread (the main thread, in practice), in the order the observers
// were added. An observer is not owned: once it is destroyed it hears nothing
// more and is forgotten.
class NotificationCenter {
 public:
  struct Notification {
    QString name;
    // The sender, if the poster named one (not owned; may be null).
    QPointer<QObject> object;
    QVariantMap userInfo;
  };
  using Callback = std::function<void(const Notification &)>;

  static NotificationCenter &defaultCenter();

  // Calls `callback` for every notification of that name; with an object,
  // only for notifications posted with that object.
  void addObserver_name_object(QObject *observer, const QString &name, QObject *object, Callback callback);
  void postNotificationName_object_userInfo(const QString &name, QObject *object = nullptr,
                                            const QVariantMap &userInfo = {});
  // Forgets every registration of the observer, or those of one name (and
  // object, when given).
  void removeObserver(QObject *observer);
  void removeObserver_name_object(QObject *observer, const QString &name, QObject *object = nullptr);

  // How many registrations are live (tests).
  int observerCount() const;

 private:
  struct Registration {
    quint64 id;
    QPointer<QObject> observer;
    QString name;
    QPointer<QObject> object;
    bool anyObject;
    Callback callback;
  };
  void forgetDestroyed();

  std::vector<Registration> registrations_;
  quint64 nextId_ = 1;
};
