#pragma once

#include <QString>
#include <QVariantMap>

// One customer evaluation of a product, as an entry of the evaluations reply's
// "evaluates" gives it. Every field is text; a key the reply leaves out leaves
// its field null, a key holding null gives the empty text.
struct EvaluateModel {
  QString evaluateId;
  QString evaluateContent;
  QString evaluatesType;
  QString evaluatesStar;
  // "游客" when the writer is sent empty or null.
  QString evaluateUser;
  QString evalateTime;
  QString replyContent;
  QString replyName;

  static EvaluateModel initWithDict(const QVariantMap &dict);
};
