#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>

namespace devserver {

// The stand-in server's agents: who may sign in with which password, the SMS
// codes it has "sent", registration and password recovery, and the menu rights
// of a signed-in agent. It starts from the fixture file accounts/book.json and
// keeps its changes in memory for as long as the server runs.
//
// The full-screen sign-in ("c0003") takes the same accounts and passwords.
//
// A sign-in without credentials but with the partner's link pairs in
// "expand" → "params" is the key mode's: their "session_id" decides (see
// kKeyUpgradeSession).
//
// Requests it does not decide (a sign-in with neither; a code request without
// a number; a registration without its code token or number; a recovery or
// rights check without its code or menu; every other business code) are left
// to the fixtures.
class AccountBook {
 public:
  // What the book answers: the reply header's code and message, and the body
  // fields to put over the fixture's body (a failure has no body).
  struct Outcome {
    QString respCode;
    QString respMsg;
    std::optional<QJsonObject> body;
  };
  using SessionCheck = std::function<bool(const QString &session)>;

  // The partner session for which a key-mode sign-in is answered "7777" with
  // the download address of a newer version in the message.
  static constexpr const char *kKeyUpgradeSession = "KEY-UPGRADE";

  // fixture: {"smsCode", "accounts": [{"userCode", "passWord", "phoneNumber", "userId", "qq",
  //                                    "brokerageInfo", "marketingMethods"}],
  //           "rights": {"granted": [menu names], "marketingMethods"}}
  explicit AccountBook(const QJsonObject &fixture);

  // The SMS code the stand-in "sends" for every code request.
  QString smsCode() const { return smsCode_; }

  std::optional<Outcome> answer(const QString &bizCode, const QVariantMap &body,
                                const SessionCheck &knownSession);

 private:
  struct Account {
    QString userCode;
    QString passWord;
    QString phoneNumber;
    QString userId;
    QString qq;
    // What "c0008" answers for the agent; none: nothing earned yet.
    QJsonObject brokerageInfo;
    // The agent's own campus pay way, over the rights' one; empty: none.
    QString marketingMethods;
  };

  Outcome signIn(const QVariantMap &body);
  // A partner session signs the device in: the alias names the session
  // without showing it, and the partner's return page is the reply's page.
  static Outcome keySignIn(const QVariantMap &params);
  Outcome sendCode(const QVariantMap &body);
  Outcome registerAgent(const QVariantMap &body);
  // The same without the token: the typed code against the one sent to the number.
  Outcome registerByTypedCode(const QVariantMap &body);
  // A new agent of the body's number and password; the codes sent for it are used up.
  Outcome addAgent(const QVariantMap &body, const QStringList &usedTokens);
  Outcome recoverPassword(const QVariantMap &body);
  // The earnings of the agent with the body's "userId".
  Outcome earnings(const QVariantMap &body) const;
  Outcome checkRight(const QVariantMap &body, const SessionCheck &knownSession) const;
  // The failure of a request whose code or numbers do not fit, if any.
  std::optional<Outcome> codeFailure(const QVariantMap &body) const;
  Account *byPhone(const QString &phone);

  mutable std::mutex mutex_;
  QString smsCode_;
  QList<Account> accounts_;
  QStringList grantedMenus_;
  QString marketingMethods_;
  // The campus pay way of the agent signed in last, if the agent has one.
  QString signedInMethods_;
  QMap<QString, QString> phoneOfCode_;  // the code token of each SMS sent -> its number
  int nextUserId_ = 20001;
};

}  // namespace devserver
