#pragma once

#include <QString>
#include <optional>

// A phone number the agent chose.
class NumberModel {
 public:
  NumberModel() = default;
  explicit NumberModel(const QString &number) : number_(number) {}

  const QString &number() const { return number_; }
  void setNumber(const QString &number) { number_ = number; }

 private:
  QString number_;
};

// The number chosen last in the number list, kept for the whole run; the
// list clears it each time it shows.
class NumberManager {
 public:
  // The one holder, made on first use.
  static NumberManager &shareInstance();

  const std::optional<NumberModel> &num() const { return num_; }
  void setNum(const std::optional<NumberModel> &num) { num_ = num; }

 private:
  NumberManager() = default;

  std::optional<NumberModel> num_;
};
