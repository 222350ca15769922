#pragma once

#include "orders/ChoiceListVC.h"

// The three packages; the chosen name goes to PackManager.pack.
class PackVC : public ChoiceListVC {
  Q_OBJECT

 public:
  explicit PackVC(QObject *parent = nullptr);

 protected:
  QString storedChoice() const override;
  void storeChoice(const QString &text) override;
};
