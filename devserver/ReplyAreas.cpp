#include "devserver/ReplyAreas.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

#include "devserver/AreaReplies.h"
#include "devserver/CampusReplies.h"
#include "devserver/CampusWorkOrderReplies.h"
#include "devserver/MessageCenterReplies.h"
#include "devserver/OnSiteCardReplies.h"
#include "devserver/OnSiteOrderReplies.h"
#include "devserver/OpeningReplies.h"
#include "devserver/OrderSearchReplies.h"

namespace devserver {
namespace {

const QString kReplyAreasListCode = QStringLiteral("qm0010");
const QString kReplyAreasDetailCode = QStringLiteral("qm0011");
const QString kReplyAreasEvaluationsCode = QStringLiteral("qm0030");
const QString kReplyAreasEvaluateCode = QStringLiteral("qm0031");

// The stand-in agents of accounts/book.json; an empty book when it is missing.
AccountBook accountBookOf(const QString &fixturesDir) {
  QFile file(QDir(fixturesDir).filePath(QStringLiteral("accounts/book.json")));
  if (!file.open(QIODevice::ReadOnly)) return AccountBook(QJsonObject());
  return AccountBook(QJsonDocument::fromJson(file.readAll()).object());
}

// An area whose answer(bizCode, request) replaces the reply so far when it answers.
template <class AnswerOfCode>
ReplyAreas::Area replacingArea(AnswerOfCode answer) {
  return [answer = std::move(answer)](const BusinessRequest &request,
                                      const GeneratedReply &) -> std::optional<GeneratedReply> {
    return answer(request.bizCode, request.body);
  };
}

}  // namespace

ReplyAreas::ReplyAreas(const QString &fixturesDir, AccountBook::SessionCheck knownSession)
    : knownSession_(std::move(knownSession)),
      accounts_(accountBookOf(fixturesDir)),
      details_(catalogue_, fixturesDir),
      choosers_([this](const QString &productId) { return details_.productOf(productId); }),
      bankPay_(accounts_.smsCode()),
      orders_(details_, choosers_),
      filings_(knownSession_),
      areas_(areas()) {}

// The areas in the order they are asked; a new area adds its line here.
QList<ReplyAreas::Area> ReplyAreas::areas() {
  return {
      // The product list pages through the catalogue; its fixture gives only the header.
      [this](const BusinessRequest &request, const GeneratedReply &sofar) -> std::optional<GeneratedReply> {
        if (request.bizCode != kReplyAreasListCode) return std::nullopt;
        return GeneratedReply{sofar.respCode, sofar.respMsg, catalogue_.answer(request.body)};
      },
      // Product details and evaluations answer per product; a request naming
      // none gets the fixture's sample.
      [this](const BusinessRequest &request, const GeneratedReply &) -> std::optional<GeneratedReply> {
        if (request.bizCode == kReplyAreasDetailCode) return details_.detail(request.body, request.baseUrl);
        if (request.bizCode == kReplyAreasEvaluationsCode) return details_.evaluations(request.body);
        if (request.bizCode == kReplyAreasEvaluateCode) return details_.postEvaluation(request.body);
        return std::nullopt;
      },
      // The order choosers' numbers, packages and addresses, made up per request.
      replacingArea([this](const QString &bizCode, const QVariantMap &request) {
        return choosers_.answer(bizCode, request);
      }),
      replacingArea(&AreaReplies::answer),
      // Orders get codes of their own; payments answer for the order they name.
      replacingArea([this](const QString &bizCode, const QVariantMap &request) {
        return orders_.answer(bizCode, request);
      }),
      // Phone insurances get codes of their own, or the reason they are refused.
      replacingArea([this](const QString &bizCode, const QVariantMap &request) {
        return insurances_.answer(bizCode, request);
      }),
      // Bank-card payments check the SMS code; scan-to-pay shows a QR picture.
      replacingArea([this](const QString &bizCode, const QVariantMap &request) {
        return bankPay_.answer(bizCode, request);
      }),
      // On-site orders show how far their opening has come.
      replacingArea(&OpeningReplies::answer),
      // Orders looked up by code, receiver's phone or ID number in the fixture's book.
      &OrderSearchReplies::answer,
      // Campus broadband work orders looked up by order, ID, phone or device number.
      &CampusWorkOrderReplies::answer,
      // The campus order's number, SMS-code and owner checks and converged codes.
      replacingArea([campus = CampusReplies(accounts_.smsCode())](const QString &bizCode, const QVariantMap &request) {
        return campus.answer(bizCode, request);
      }),
      // The agent's messages.
      replacingArea(&MessageCenterReplies::answer),
      // The on-site orders the agent searches.
      replacingArea(&OnSiteOrderReplies::answer),
      // Opening an on-site order's line on the spot: its customer, the commit, the card's write.
      replacingArea(&OnSiteCardReplies::answer),
      // Pre-opened numbers filed under their holder.
      replacingArea([this](const QString &bizCode, const QVariantMap &request) {
        return filings_.answer(bizCode, request);
      }),
      // The account book decides sign-ins, SMS codes, registration, recovery
      // and rights; its fields go over the reply's.
      [this](const BusinessRequest &request, const GeneratedReply &sofar) -> std::optional<GeneratedReply> {
        const auto decided = accounts_.answer(request.bizCode, request.body, knownSession_);
        if (!decided) return std::nullopt;
        GeneratedReply reply{decided->respCode, decided->respMsg, QJsonValue::Null};
        if (decided->body) {
          QJsonObject merged = sofar.body.toObject();
          for (auto field = decided->body->begin(); field != decided->body->end(); ++field) {
            merged[field.key()] = field.value();
          }
          reply.body = merged;
        }
        return reply;
      },
  };
}

GeneratedReply ReplyAreas::answer(const BusinessRequest &request, GeneratedReply fixture) {
  GeneratedReply reply = std::move(fixture);
  for (const Area &area : std::as_const(areas_)) {
    if (auto made = area(request, reply)) reply = std::move(*made);
  }
  return reply;
}

}  // namespace devserver
