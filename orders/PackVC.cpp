/*
 * Gives ChoiceListVC three fixed package names, then reads and writes the chosen one through
 * PackManager's shared pack value.
 */
#include "orders/PackVC.h"

#include "catalog/PackManager.h"

PackVC::PackVC(QObject *parent)
    : ChoiceListVC({QStringLiteral("A套餐"), QStringLiteral("B套餐"), QStringLiteral("C套餐")}, parent) {}

QString PackVC::storedChoice() const { return PackManager::shareInstance().pack(); }

void PackVC::storeChoice(const QString &text) { PackManager::shareInstance().setPack(text); }
