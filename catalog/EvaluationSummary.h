#pragma once

#include <QVariantMap>

// A product's evaluation summary as the server sends it ("evaluateCount",
// "evaluateNiceCount", "evaluateNeutralCoun", "evaluateNegativeCoun"). The
// server's counts do not always agree with its total: each count is read
// within 0 and the total, so no share drawn from them passes its whole.
class EvaluationSummary {
 public:
  static EvaluationSummary fromReply(const QVariantMap &summary);

  qint64 total() const { return total_; }
  qint64 good() const { return good_; }
  qint64 neutral() const { return neutral_; }
  qint64 bad() const { return bad_; }

  // The part of `length` the count takes, in whole points (cut down), never
  // more than `length`; 0 without evaluations.
  double share(qint64 count, double length) const;
  // Good evaluations out of all, from 0 to 100 per cent.
  double goodPercent() const;

 private:
  qint64 total_ = 0;
  qint64 good_ = 0;
  qint64 neutral_ = 0;
  qint64 bad_ = 0;
};
