/*
 * Keeps the badge number in a function-local static and logs every set, even one that repeats the
 * number.
 */
#include "platform/ApplicationBadge.h"

#include <QString>

#include "platform/services/OutsideServiceLog.h"

namespace {
int &badgeNumber() {
  static int number = 0;
  return number;
}
}  // namespace

int ApplicationBadge::applicationIconBadgeNumber() { return badgeNumber(); }

void ApplicationBadge::setApplicationIconBadgeNumber(int number) {
  badgeNumber() = number;
  OutsideServiceLog::record(QStringLiteral("application"), QStringLiteral("setApplicationIconBadgeNumber"), {number});
}
