/*
 * Answers "qm0039" with a header that is always "0000", and puts the outcome in the body's
 * respCode. The checks run in order: session, then number form, then repeat. So an unknown session
 * gets "3" even for a number that was never pre-opened.
 */
#include "devserver/RealNameFilingReplies.h"

#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>

namespace devserver {

std::optional<GeneratedReply> RealNameFilingReplies::answer(const QString &bizCode, const QVariantMap &request) {
  if (bizCode != QLatin1String("qm0039") || request.isEmpty()) return std::nullopt;
  const auto reply = [](const char *code, const QString &description) {
    return GeneratedReply{QStringLiteral("0000"), QStringLiteral("成功"),
                          QJsonObject{{QStringLiteral("respCode"), QString::fromLatin1(code)},
                                      {QStringLiteral("respDesc"), description}}};
  };
  if (!knownSession_(request.value(QStringLiteral("sessionId")).toString())) {
    return reply("3", QStringLiteral("登录已失效,请重新登录"));
  }
  const QString number = request.value(QStringLiteral("phoneNum")).toString();
  // Built once, on first use; with this prefix it matches eleven digits such as "18600001234".
  static const QRegularExpression preOpened(QStringLiteral("^%1\\d{4}$").arg(kPreOpenedPrefix));
  if (!preOpened.match(number).hasMatch()) {
    return reply("1", QStringLiteral("号码%1不是预开户号码,不能返档").arg(number));
  }
  // The lookup and the insert share one lock, so two filings of the same number at once give one
  // "0" and one "2".
  QMutexLocker lock(&mutex_);
  if (filed_.contains(number)) return reply("2", QStringLiteral("号码%1已返档,请勿重复提交").arg(number));
  filed_.insert(number);
  return reply("0", QStringLiteral("返档成功"));
}

}  // namespace devserver
