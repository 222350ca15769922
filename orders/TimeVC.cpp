/*
 * Binds the period list to TimeManager: the shown choice is read from the held TimeModel, and each
 * pick replaces it with a new one.
 */
#include "orders/TimeVC.h"

#include "orders/TimeManager.h"

TimeVC::TimeVC(QObject *parent)
    : ChoiceListVC({QStringLiteral("12个月"), QStringLiteral("24个月"), QStringLiteral("36个月")}, parent) {}

QString TimeVC::storedChoice() const {
  const std::shared_ptr<TimeModel> &time = TimeManager::shareInstance().time();
  // Before any pick the holder's pointer is null, so no choice is shown.
  return time ? time->time() : QString();
}

void TimeVC::storeChoice(const QString &text) {
  TimeManager::shareInstance().setTime(std::make_shared<TimeModel>(text));
}
