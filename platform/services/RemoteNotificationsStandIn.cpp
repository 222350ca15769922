#include "platform/services/RemoteNotificationsStandIn.h"

#include <QRandomGenerator>

#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kNotificationsService = QStringLiteral("notifications");
constexpr int kTokenLength = 32;

// Runs `answer` on the main thread later, with the delegate the application
// has then; nothing happens without one.
void answerLater(std::function<void(ApplicationDelegate &)> answer) {
  Dispatch::async_main(nullptr, [answer = std::move(answer)] {
    if (ApplicationDelegate *delegate = ApplicationDelegate::current()) answer(*delegate);
  });
}
}  // namespace

RemoteNotificationsStandIn::RemoteNotificationsStandIn() : deviceToken_(kTokenLength, '\0') {
  for (char &byte : deviceToken_) byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
}

void RemoteNotificationsStandIn::registerUserNotificationSettings(int types) {
  OutsideServiceLog::record(kNotificationsService, QStringLiteral("registerUserNotificationSettings"),
                            {types});
  const bool allowed = Config::shared().value(QStringLiteral("notifications/allowed")) != QLatin1String("no");
  const int granted = allowed ? types : 0;
  answerLater([granted](ApplicationDelegate &delegate) {
    delegate.application_didRegisterUserNotificationSettings(granted);
  });
}

void RemoteNotificationsStandIn::registerForRemoteNotifications() {
  OutsideServiceLog::record(kNotificationsService, QStringLiteral("registerForRemoteNotifications"));
  const QByteArray token = deviceToken_;
  answerLater([token](ApplicationDelegate &delegate) {
    delegate.application_didRegisterForRemoteNotificationsWithDeviceToken(token);
  });
}
