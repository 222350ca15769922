#include "catalog/EvaluateModel.h"

#include "protocol/ReplyValues.h"

namespace {

// Null for a missing key, the empty text for a key holding null or no text.
QString textOf(const QVariantMap &dict, const char *key) {
  const auto found = dict.constFind(QString::fromLatin1(key));
  if (found == dict.constEnd()) return QString();
  const QString text = ReplyValues::textOf(*found);
  return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

EvaluateModel EvaluateModel::initWithDict(const QVariantMap &dict) {
  EvaluateModel model;
  model.evaluateId = textOf(dict, "evaluateId");
  model.evaluateContent = textOf(dict, "evaluateContent");
  model.evaluatesType = textOf(dict, "evaluatesType");
  model.evaluatesStar = textOf(dict, "evaluatesStar");
  model.evaluateUser = textOf(dict, "evaluateUser");
  // Anonymous evaluations carry no writer.
  if (dict.contains(QStringLiteral("evaluateUser")) && model.evaluateUser.isEmpty())
    model.evaluateUser = QStringLiteral("游客");
  model.evalateTime = textOf(dict, "evalateTime");
  model.replyContent = textOf(dict, "replyContent");
  model.replyName = textOf(dict, "replyName");
  return model;
}
