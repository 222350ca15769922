#pragma once

#include <QString>
#include <QVariantList>

// The package modes of the chosen SIM or contract package, and the name
// chosen in the package list, kept for the order form for the whole run.
class PackManager {
 public:
  // The one holder, made on first use.
  static PackManager &shareInstance();

  const QVariantList &packageModes() const { return packageModes_; }
  void setPackageModes(const QVariantList &modes) { packageModes_ = modes; }
  const QString &pack() const { return pack_; }
  void setPack(const QString &pack) { pack_ = pack; }

 private:
  PackManager() = default;

  QVariantList packageModes_;
  QString pack_;
};
