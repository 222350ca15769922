/*
 * Reads the evaluation counts of a product's summary and turns them into bar lengths and a
 * good-evaluation percentage, keeping each count within 0 and the total.
 */
#include "catalog/EvaluationSummary.h"

#include <algorithm>
#include <cmath>

#include "protocol/ReplyValues.h"

using ReplyValues::integerValueOf;

EvaluationSummary EvaluationSummary::fromReply(const QVariantMap &summary) {
  EvaluationSummary read;
  // A negative total reads as 0, which in turn caps every count at 0.
  read.total_ = std::max<qint64>(0, integerValueOf(summary.value(QStringLiteral("evaluateCount"))));
  auto count = [&](const char *key) {
    // With a total of 10, a good count of 12 reads as 10.
    return std::clamp<qint64>(integerValueOf(summary.value(QString::fromLatin1(key))), 0, read.total_);
  };
  read.good_ = count("evaluateNiceCount");
  read.neutral_ = count("evaluateNeutralCoun");
  read.bad_ = count("evaluateNegativeCoun");
  return read;
}

// With a total of 8, a count of 3 and a length of 100: floor(300 / 8) = floor(37.5) = 37.
double EvaluationSummary::share(qint64 count, double length) const {
  if (total_ <= 0 || length <= 0) return 0;
  // In floating point: a count times the length may pass the range of qint64.
  const double part = std::floor(static_cast<double>(std::clamp<qint64>(count, 0, total_)) * length /
                                 static_cast<double>(total_));
  return std::min(part, length);
}

double EvaluationSummary::goodPercent() const {
  if (total_ <= 0) return 0;
  // With 3 good out of 4, the result is 75.
  return std::min(100.0, static_cast<double>(good_) * 100.0 / static_cast<double>(total_));
}
