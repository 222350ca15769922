#pragma once

#include "orders/ChoiceListVC.h"

// The three contract periods; the chosen one goes to TimeManager.time.
class TimeVC : public ChoiceListVC {
  Q_OBJECT

 public:
  explicit TimeVC(QObject *parent = nullptr);

 protected:
  QString storedChoice() const override;
  void storeChoice(const QString &text) override;
};
