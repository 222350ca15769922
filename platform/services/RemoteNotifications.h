#pragma once

// The system's side of remote notifications: the application says which
// kinds it will show and asks for a device token. The answers reach the
// application delegate (ApplicationDelegate), later, on the main thread.
class RemoteNotifications {
 public:
  virtual ~RemoteNotifications() = default;

  // Answered by application_didRegisterUserNotificationSettings.
  virtual void registerUserNotificationSettings(int types) = 0;
  // Answered by application_didRegisterForRemoteNotificationsWithDeviceToken,
  // or by the failure operation.
  virtual void registerForRemoteNotifications() = 0;

  static RemoteNotifications &current();
  static void setCurrent(RemoteNotifications *notifications);
};
