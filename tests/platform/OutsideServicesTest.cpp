#include <gtest/gtest.h>

#include <QTest>

#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/services/ConfiguredLocationManager.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/Application.h"

namespace {

// Remembers what the application object told it.
class RecordingAppDelegate : public ApplicationDelegate {
 public:
  bool application_didFinishLaunchingWithOptions(const QVariantMap &) override { return true; }
  void application_didRegisterUserNotificationSettings(int types) override { settings.append(types); }
  void application_didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token) override {
    tokens.append(token);
  }
  void applicationWillResignActive() override { moves << "resign"; }
  void applicationDidEnterBackground() override { moves << "background"; }
  void applicationDidBecomeActive() override { moves << "active"; }
  QStringList moves;
  QList<int> settings;
  QList<QByteArray> tokens;
};

class RecordingLocationDelegate : public LocationManagerDelegate {
 public:
  void locationManager_didUpdateToLocation_fromLocation(LocationManager *, const Location &location,
                                                        const std::optional<Location> &) override {
    fixes.append(location);
  }
  void locationManager_didFailWithError(LocationManager *, const QString &error) override {
    errors.append(error);
  }
  QList<Location> fixes;
  QStringList errors;
};

class OutsideServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OutsideServiceLog::clear();
    ApplicationDelegate::setCurrent(&delegate);
  }
  void TearDown() override { ApplicationDelegate::setCurrent(nullptr); }

  // Lets the queued answers arrive.
  static void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  RecordingAppDelegate delegate;
};

TEST_F(OutsideServicesTest, NotificationAnswersComeLaterToTheApplicationDelegate) {
  struct Case {
    std::optional<QString> allowed;  // nullopt: not configured
    int granted;
  };
  const std::vector<Case> cases = {{std::nullopt, 7}, {QStringLiteral("yes"), 7}, {QStringLiteral("no"), 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.allowed.value_or("(absent)").toStdString());
    if (c.allowed) {
      Config::shared().set("notifications/allowed", *c.allowed);
    } else {
      Config::shared().remove("notifications/allowed");
    }
    delegate = RecordingAppDelegate();
    RemoteNotificationsStandIn notifications;
    notifications.registerUserNotificationSettings(7);
    notifications.registerForRemoteNotifications();
    notifications.registerForRemoteNotifications();
    EXPECT_TRUE(delegate.settings.isEmpty());  // never within the call
    drain();
    EXPECT_EQ(delegate.settings, QList<int>{c.granted});
    // One token, the same each time, whatever the user allowed.
    ASSERT_EQ(delegate.tokens.size(), 2);
    EXPECT_EQ(delegate.tokens[0].size(), 32);
    EXPECT_EQ(delegate.tokens[0], delegate.tokens[1]);
    EXPECT_EQ(delegate.tokens[0], notifications.deviceToken());
  }
  // Without a delegate the answers go nowhere.
  ApplicationDelegate::setCurrent(nullptr);
  RemoteNotificationsStandIn().registerForRemoteNotifications();
  drain();
  EXPECT_EQ(OutsideServiceLog::names().count("notifications.registerForRemoteNotifications"), 7);
}

TEST_F(OutsideServicesTest, StateChangesReachTheDelegateAsForegroundAndBackgroundMoves) {
  auto *app = qobject_cast<Application *>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  app->applicationStateDidChange(Qt::ApplicationActive);
  delegate.moves.clear();
  for (const Qt::ApplicationState state :
       {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive, Qt::ApplicationActive,
        Qt::ApplicationSuspended}) {
    app->applicationStateDidChange(state);
  }
  EXPECT_EQ(delegate.moves, QStringList({"resign", "background", "active", "resign", "background"}));
}

TEST_F(OutsideServicesTest, LocationManagerAnswersFromTheConfiguration) {
  struct Case {
    QString authorization;
    bool fix;
    int fixes;
    int errors;
  };
  const std::vector<Case> cases = {
      {"always", true, 1, 0}, {"whenInUse", true, 1, 0}, {"denied", true, 0, 1},
      {"", true, 0, 1},       {"always", false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.authorization.toStdString());
    Config::shared().reload();
    Config::shared().set("location/authorization", c.authorization);
    if (!c.fix) Config::shared().remove("location/longitude");
    RecordingLocationDelegate watcher;
    ConfiguredLocationManager manager;
    manager.setDelegate(&watcher);
    manager.startUpdatingLocation();
    EXPECT_TRUE(watcher.fixes.isEmpty());
    drain();
    EXPECT_EQ(watcher.fixes.size(), c.fixes);
    EXPECT_EQ(watcher.errors.size(), c.errors);
    if (c.fixes > 0) {
      EXPECT_EQ(watcher.fixes.first(), (Location{Config::shared().value("location/latitude").toDouble(),
                                                 Config::shared().value("location/longitude").toDouble()}));
    }
  }
}

TEST_F(OutsideServicesTest, AStoppedOrDeletedLocationManagerReportsNothing) {
  Config::shared().set("location/authorization", "always");
  RecordingLocationDelegate watcher;
  {
    ConfiguredLocationManager stopped;
    stopped.setDelegate(&watcher);
    stopped.startUpdatingLocation();
    stopped.stopUpdatingLocation();
    drain();
    auto deleted = std::make_unique<ConfiguredLocationManager>();
    deleted->setDelegate(&watcher);
    deleted->startUpdatingLocation();
    deleted.reset();
    drain();
  }
  EXPECT_TRUE(watcher.fixes.isEmpty());
}

}  // namespace

TEST_F(OutsideServicesTest, WhatOutsideInputBringsIsKeptOnlyWhileRecording) {
  PushServiceStandIn push;
  ShareServiceStandIn share;
  const QVariantMap payload{{"opentype", "1"}};
  const QUrl link(QStringLiteral("wx0123456789abcdef://pay/?ret=0"));

  // As in the application: nothing that comes from outside stays.
  OutsideServiceLog::setRecording(false);
  for (int i = 0; i < 3; ++i) {
    push.handleRemoteNotification(payload);
    share.handleOpenURL(link, QString(), QVariant(), nullptr);
  }
  EXPECT_TRUE(OutsideServiceLog::calls().isEmpty());
  EXPECT_TRUE(push.notifications().isEmpty());
  EXPECT_TRUE(share.openedUrls().isEmpty());

  // As in the tests.
  OutsideServiceLog::setRecording(true);
  push.handleRemoteNotification(payload);
  share.handleOpenURL(link, QString(), QVariant(), nullptr);
  EXPECT_EQ(OutsideServiceLog::names(),
            QStringList({"push.handleRemoteNotification", "share.handleOpenURL"}));
  EXPECT_EQ(push.notifications(), QList<QVariantMap>{payload});
  EXPECT_EQ(share.openedUrls(), QList<QUrl>{link});
}
