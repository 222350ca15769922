#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The account-opening progress of on-site orders ("qm0047"), made up per
// order code and the same on every run. The steps travel as one text in the
// body's "respDesc", a line per step: its name followed by "OK" (done),
// "error" (failed) or "......" (waiting). A failed step ends the text; after
// a waiting step the rest wait too. The body's "respCode" is "1" once every
// step is done, "0" before. A code that is no on-site order code ("XC" and
// twelve digits) gets an empty text. An empty request body gets nothing
// here, so the server answers with the code's fixture.
class OpeningReplies {
 public:
  enum class StepState { Done, Failed, Waiting };
  struct Step {
    QString name;
    StepState state;
    bool operator==(const Step &) const = default;
  };

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  static std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request);

  // The steps of an order, in order; none for a code the server does not know.
  static QList<Step> steps(const QString &orderCode);
  // The steps as the reply's text.
  static QString progressText(const QString &orderCode);
  // Every step of the process, in order.
  static QStringList stepNames();
};

}  // namespace devserver
