#pragma once

#include <QString>
#include <QVariant>

// An amount of money read from the server's decimal texts and added without
// binary rounding, so "2999" + "50.1" is exactly 3049.1 and is written
// "3049.100000", not the nearest float's digits. Kept in millionths: the
// finest the order form's six decimals show.
class DecimalAmount {
 public:
  static constexpr int kDecimals = 6;

  DecimalAmount() = default;
  // The leading decimal number of a text ("12.5元" is 12.5) or a number sent
  // as such; nothing, a map, a list or an unreadable text are 0. Digits past
  // the sixth decimal round half away from zero.
  static DecimalAmount of(const QVariant &value);

  bool isZero() const { return micros_ == 0; }
  DecimalAmount operator+(DecimalAmount other) const { return fromMicros(micros_ + other.micros_); }
  DecimalAmount &operator+=(DecimalAmount other) {
    micros_ += other.micros_;
    return *this;
  }
  bool operator==(const DecimalAmount &) const = default;

  // The amount with `decimals` (0 to 6) digits after the point, rounded half
  // away from zero, no thousands separator: the "%.Nf" form of the amount.
  QString text(int decimals = kDecimals) const;

 private:
  static DecimalAmount fromMicros(qint64 micros) {
    DecimalAmount amount;
    amount.micros_ = micros;
    return amount;
  }
  qint64 micros_ = 0;
};
