#pragma once

#include <QString>

// A package name as a value of its own.
class packModel {
 public:
  const QString &pack() const { return pack_; }
  void setPack(const QString &pack) { pack_ = pack; }

 private:
  QString pack_;
};
