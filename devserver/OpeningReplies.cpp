#include "devserver/OpeningReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "devserver/OnSiteOrderReplies.h"
#include "devserver/RequestFields.h"

namespace devserver {

namespace {

const QString kOpeningRepliesCode = QStringLiteral("qm0047");

// How far an order of the on-site list has come, as its record says:
// "opened", "closed" or "waiting"; empty for a code the list does not have.
QString openingRepliesListedState(const QString &orderCode) {
  // The fixture's two orders, then the book the search answers from.
  if (orderCode == QStringLiteral("XC201510110021")) return QStringLiteral("opened");
  if (orderCode == QStringLiteral("XC201510120003")) return QStringLiteral("waiting");
  for (const QJsonValue &order : OnSiteOrderReplies::orders()) {
    if (order[QStringLiteral("orderCode")].toString() != orderCode) continue;
    if (order[QStringLiteral("orderResult")].toString() == QLatin1String("0"))
      return QStringLiteral("opened");
    if (order[QStringLiteral("orderStatuName")].toString() == QStringLiteral("订单关闭"))
      return QStringLiteral("closed");
    return QStringLiteral("waiting");
  }
  return QString();
}

// The orders the on-site list shows keep the progress their records name:
// an opened line is done throughout, a closed order failed at the number,
// one waiting for its card has its first three steps done.
QList<OpeningReplies::Step> openingRepliesFixed(const QString &orderCode) {
  using State = OpeningReplies::StepState;
  const QStringList names = OpeningReplies::stepNames();
  const QString listed = openingRepliesListedState(orderCode);
  QList<OpeningReplies::Step> steps;
  for (qsizetype at = 0; at < names.size() && !listed.isEmpty(); ++at) {
    if (listed == QLatin1String("opened") || at < 2 || (listed == QLatin1String("waiting") && at < 3)) {
      steps.append({names.at(at), State::Done});
    } else if (listed == QLatin1String("closed")) {
      steps.append({names.at(at), State::Failed});
      break;
    } else {
      steps.append({names.at(at), State::Waiting});
    }
  }
  return steps;
}

QString openingRepliesMarker(OpeningReplies::StepState state) {
  switch (state) {
    case OpeningReplies::StepState::Done:
      return QStringLiteral("OK");
    case OpeningReplies::StepState::Failed:
      return QStringLiteral("error");
    case OpeningReplies::StepState::Waiting:
      break;
  }
  return QStringLiteral("......");
}

}  // namespace

QStringList OpeningReplies::stepNames() {
  return {QStringLiteral("订单提交"), QStringLiteral("资料审核"), QStringLiteral("号码预占"),
          QStringLiteral("开户施工"), QStringLiteral("写卡激活"), QStringLiteral("竣工归档")};
}

QList<OpeningReplies::Step> OpeningReplies::steps(const QString &orderCode) {
  static const QRegularExpression onSiteCode(QStringLiteral("^XC\\d{12}$"));
  if (!onSiteCode.match(orderCode).hasMatch()) return {};
  if (QList<Step> fixed = openingRepliesFixed(orderCode); !fixed.isEmpty()) return fixed;

  const QStringList names = stepNames();
  const quint32 seed = seedOf(orderCode);
  const auto stepCount = static_cast<quint32>(names.size());
  const qsizetype done = seed % (stepCount + 1);  // all of them done too
  const bool failed = (seed / (stepCount + 1)) % 3 == 0;
  QList<Step> list;
  for (qsizetype at = 0; at < names.size(); ++at) {
    if (at < done) {
      list.append({names.at(at), StepState::Done});
    } else if (failed) {
      list.append({names.at(at), StepState::Failed});
      break;
    } else {
      list.append({names.at(at), StepState::Waiting});
    }
  }
  return list;
}

QString OpeningReplies::progressText(const QString &orderCode) {
  QStringList lines;
  for (const Step &step : steps(orderCode)) lines.append(step.name + openingRepliesMarker(step.state));
  return lines.join(QLatin1Char('\n'));
}

std::optional<GeneratedReply> OpeningReplies::answer(const QString &bizCode, const QVariantMap &request) {
  if (bizCode != kOpeningRepliesCode || request.isEmpty()) return std::nullopt;
  const QString orderCode = textField(request, QStringLiteral("orderCode")).value_or(QString());
  const QList<Step> list = steps(orderCode);
  const bool opened = !list.isEmpty() && std::all_of(list.begin(), list.end(), [](const Step &step) {
    return step.state == StepState::Done;
  });
  return GeneratedReply{
      QStringLiteral("0000"), QStringLiteral("成功"),
      QJsonObject{{QStringLiteral("respCode"), opened ? QStringLiteral("1") : QStringLiteral("0")},
                  {QStringLiteral("respDesc"), progressText(orderCode)}}};
}

}  // namespace devserver
