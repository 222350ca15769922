/*
 * Answers the account business codes from an in-memory copy of the fixture. The constructor loads
 * the accounts, the SMS code and the menu rights, and answer picks a handler by business code and
 * by which body fields are present, or returns nothing so that the fixture's reply is used. The
 * handlers share the account list, the map of sent code tokens and the methods of the agent signed
 * in last. sendCode fills the token map that registration and recovery then check and empty. Each
 * call to answer holds one mutex for its whole run.
 */
#include "devserver/AccountBook.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "devserver/ReplyParts.h"

namespace devserver {

namespace {

// The reply code every successful outcome carries; refusals carry their own code instead.
const QString kBookSuccess = QStringLiteral("0000");

// A missing or null field reads as an empty string, so the checks below compare strings instead of
// failing; a number is converted by QVariant::toString.
QString text(const QVariantMap &body, const char *key) {
  const QVariant value = body.value(QLatin1String(key));
  return value.isNull() ? QString() : value.toString();
}

// Eleven digits beginning with 1: "13959100001" passes, while a ten-digit number or one beginning
// with 2 fails.
bool isMobileNumber(const QString &number) {
  static const QRegularExpression elevenDigits(QStringLiteral("^1[0-9]{10}$"));
  return elevenDigits.match(number).hasMatch();
}

// A refusal never has a body, so nothing is put over the fixture's body.
AccountBook::Outcome refusal(const char *code, const QString &message) {
  return {QString::fromLatin1(code), message, std::nullopt};
}

}  // namespace

// Absent keys give empty strings and objects, and each account's fields are taken in the order of
// the Account struct. The rights' marketingMethods becomes the default for agents who have none of
// their own.
AccountBook::AccountBook(const QJsonObject &fixture)
    : smsCode_(fixture.value(QStringLiteral("smsCode")).toString()) {
  for (const QJsonValue &entry : fixture.value(QStringLiteral("accounts")).toArray()) {
    const QJsonObject account = entry.toObject();
    accounts_.append({account.value(QStringLiteral("userCode")).toString(),
                      account.value(QStringLiteral("passWord")).toString(),
                      account.value(QStringLiteral("phoneNumber")).toString(),
                      account.value(QStringLiteral("userId")).toString(),
                      account.value(QStringLiteral("qq")).toString(),
                      account.value(QStringLiteral("brokerageInfo")).toObject(),
                      account.value(QStringLiteral("marketingMethods")).toString()});
  }
  const QJsonObject rights = fixture.value(QStringLiteral("rights")).toObject();
  for (const QJsonValue &menu : rights.value(QStringLiteral("granted")).toArray()) {
    grantedMenus_.append(menu.toString());
  }
  marketingMethods_ = rights.value(QStringLiteral("marketingMethods")).toString();
}

// The lock also covers the knownSession call made by checkRight, so that callback must not call
// back into this book.
std::optional<AccountBook::Outcome> AccountBook::answer(const QString &bizCode, const QVariantMap &body,
                                                        const SessionCheck &knownSession) {
  std::lock_guard lock(mutex_);
  if (bizCode == QLatin1String("q0011")) {
    // The key mode signs in with its link's pairs instead of a password; a
    // sign-in with neither is left to the fixture.
    if (body.value(QStringLiteral("userCode")).isNull() && body.value(QStringLiteral("passWd")).isNull()) {
      // Anything but a map under expand.params, including a missing expand, yields nothing rather
      // than a refusal.
      const QVariant pairs = body.value(QStringLiteral("expand")).toMap().value(QStringLiteral("params"));
      if (pairs.typeId() != QMetaType::QVariantMap) return std::nullopt;
      return keySignIn(pairs.toMap());
    }
    return signIn(body);
  }
  // The full-screen sign-in: the same agents; the fixture gives its page.
  // One with neither account nor password is left to the fixture, as above.
  if (bizCode == QLatin1String("c0003")) {
    if (body.value(QStringLiteral("userCode")).isNull() && body.value(QStringLiteral("passWd")).isNull())
      return std::nullopt;
    return signIn(body);
  }
  // A request without what the book decides on is left to the fixture.
  auto carries = [&body](const char *key) { return !body.value(QLatin1String(key)).isNull(); };
  if (bizCode == QLatin1String("c0007") && carries("phoneNumber")) return sendCode(body);
  // A c0006 carrying serverCode goes to the token check; only one without it falls through to the
  // typed-code registration below.
  if (bizCode == QLatin1String("c0006") && carries("serverCode")) return registerAgent(body);
  // A registration that does not send the code's token back: the typed code
  // must be the one sent to the number.
  if (bizCode == QLatin1String("c0006") && carries("phoneNumber")) return registerByTypedCode(body);
  if (bizCode == QLatin1String("qm0037") && carries("serverCode")) return recoverPassword(body);
  if (bizCode == QLatin1String("qm0040") && carries("menuName")) return checkRight(body, knownSession);
  if (bizCode == QLatin1String("c0008") && carries("userId")) return earnings(body);
  return std::nullopt;
}

AccountBook::Outcome AccountBook::signIn(const QVariantMap &body) {
  const QString name = text(body, "userCode");
  for (const Account &account : std::as_const(accounts_)) {
    // The name may be the account's userCode or its phone number. The first account matching
    // either decides, and a wrong password there stops the search with a refusal instead of trying
    // later accounts.
    if (name != account.userCode && name != account.phoneNumber) continue;
    if (text(body, "passWd") != account.passWord) break;
    // The stand-in serves one device: its last agent's rights are the ones asked for.
    signedInMethods_ = account.marketingMethods;
    return {
        kBookSuccess, QStringLiteral("登录成功"),
        QJsonObject{{QStringLiteral("userId"), account.userId},
                    {QStringLiteral("userCode"), account.userCode},
                    {QStringLiteral("qq"), account.qq},
                    {QStringLiteral("expand"), QJsonObject{{QStringLiteral("alias"), account.userCode}}}}};
  }
  // Unknown names and wrong passwords get the same refusal.
  return refusal("2001", QStringLiteral("账号或密码错误"));
}

AccountBook::Outcome AccountBook::keySignIn(const QVariantMap &params) {
  // session_id is the only pair read; an empty or missing one is refused before any other check.
  const QString session = text(params, "session_id");
  if (session.isEmpty()) return refusal("2010", QStringLiteral("合作方会话无效"));
  // The download address of a newer version, as the version check gives it.
  if (session == QLatin1String(kKeyUpgradeSession)) {
    return refusal("7777", QStringLiteral("http://127.0.0.1:8642/download/salesapp.html"));
  }
  // The page keeps the {{server}} placeholder and is sent both at the top level and inside expand.
  const QString page = QStringLiteral("{{server}}/partner/return");
  // The alias is "key" followed by textHash of the session in base 16, zero-padded to a width of
  // eight.
  const QString alias = QStringLiteral("key%1").arg(textHash(session), 8, 16, QLatin1Char('0'));
  return {kBookSuccess, QStringLiteral("登录成功"),
          QJsonObject{{QStringLiteral("loadUrl"), page},
                      {QStringLiteral("expand"),
                       QJsonObject{{QStringLiteral("alias"), alias}, {QStringLiteral("loadUrl"), page}}}}};
}

AccountBook::Outcome AccountBook::sendCode(const QVariantMap &body) {
  const QString phone = text(body, "phoneNumber");
  if (!isMobileNumber(phone)) return refusal("2002", QStringLiteral("请输入正确的手机号码"));
  // Any requestType other than "1", including none, asks for a registration code and needs an
  // unregistered number; "1" needs a registered one.
  const bool registration = text(body, "requestType") != QLatin1String("1");
  if (registration && byPhone(phone)) return refusal("2003", QStringLiteral("该手机号码已注册"));
  if (!registration && !byPhone(phone)) return refusal("2004", QStringLiteral("该手机号码未注册"));
  // The token is "SV" followed by a random number from 100000000 to 999999998. It names the send,
  // while the code the agent types is always smsCode_.
  const QString token = QStringLiteral("SV%1").arg(QRandomGenerator::global()->bounded(100000000, 999999999));
  // Tokens never expire; a repeated token overwrites the earlier entry's number.
  phoneOfCode_.insert(token, phone);
  return {kBookSuccess, QStringLiteral("验证码已发送"),
          QJsonObject{{QStringLiteral("phoneNumber"), phone}, {QStringLiteral("phoneCode"), token}}};
}

std::optional<AccountBook::Outcome> AccountBook::codeFailure(const QVariantMap &body) const {
  const QString phone = text(body, "phoneNumber");
  // Checks run in order, and the first that fails is the refusal. The token must exist and have
  // been sent to serverPhone, the body's phoneNumber must be that same number, the typed code must
  // equal smsCode_, and a password must be given.
  const auto sentTo = phoneOfCode_.constFind(text(body, "serverCode"));
  if (sentTo == phoneOfCode_.constEnd() || *sentTo != text(body, "serverPhone")) {
    return refusal("2005", QStringLiteral("请先获取手机验证码"));
  }
  if (phone != *sentTo) return refusal("2006", QStringLiteral("手机号码与验证码不符"));
  if (text(body, "identifyCode") != smsCode_) return refusal("2007", QStringLiteral("验证码错误"));
  if (text(body, "passWord").isEmpty()) return refusal("2008", QStringLiteral("密码不能为空"));
  return std::nullopt;
}

AccountBook::Outcome AccountBook::registerAgent(const QVariantMap &body) {
  if (auto refused = codeFailure(body)) return *refused;
  return addAgent(body, {text(body, "serverCode")});
}

AccountBook::Outcome AccountBook::registerByTypedCode(const QVariantMap &body) {
  const QString phone = text(body, "phoneNumber");
  // Every token sent to this number counts: after two code requests for 13959100001, both tokens
  // are found and both are removed on success.
  const QStringList tokens = phoneOfCode_.keys(phone);
  if (tokens.isEmpty()) return refusal("2005", QStringLiteral("请先获取手机验证码"));
  if (text(body, "identifyCode") != smsCode_) return refusal("2007", QStringLiteral("验证码错误"));
  if (text(body, "passWord").isEmpty()) return refusal("2008", QStringLiteral("密码不能为空"));
  return addAgent(body, tokens);
}

AccountBook::Outcome AccountBook::addAgent(const QVariantMap &body, const QStringList &usedTokens) {
  const QString phone = text(body, "phoneNumber");
  // A number already registered is refused before anything changes, and its tokens then stay
  // usable.
  if (byPhone(phone)) return refusal("2003", QStringLiteral("该手机号码已注册"));
  // The phone number serves as both userCode and phoneNumber. userIds count up from 20001, so the
  // first registration gets "20001" and the next "20002"; qq and the remaining fields start empty.
  const Account account{phone, text(body, "passWord"), phone, QString::number(nextUserId_++), QString()};
  accounts_.append(account);
  for (const QString &token : usedTokens) phoneOfCode_.remove(token);
  return {kBookSuccess, QStringLiteral("注册成功"),
          QJsonObject{{QStringLiteral("userId"), account.userId},
                      {QStringLiteral("userCode"), account.userCode}}};
}

AccountBook::Outcome AccountBook::recoverPassword(const QVariantMap &body) {
  if (auto refused = codeFailure(body)) return *refused;
  // byPhone returns a pointer into accounts_; it stays valid here because nothing is appended
  // before the password is written.
  Account *account = byPhone(text(body, "phoneNumber"));
  if (!account) return refusal("2004", QStringLiteral("该手机号码未注册"));
  account->passWord = text(body, "passWord");
  // Only this request's token is used up; other tokens sent to the same number stay valid.
  phoneOfCode_.remove(text(body, "serverCode"));
  return {kBookSuccess, QStringLiteral("密码修改成功"), QJsonObject{}};
}

AccountBook::Outcome AccountBook::earnings(const QVariantMap &body) const {
  const QString userId = text(body, "userId");
  // The first account with the userId answers, and one whose brokerageInfo is empty gets the zero
  // figures below.
  for (const Account &account : accounts_) {
    if (account.userId != userId) continue;
    const QJsonObject nothingYet{{QStringLiteral("abledwithdrawcash"), QStringLiteral("0.00")},
                                 {QStringLiteral("sumBrokerage"), QStringLiteral("0.00")},
                                 {QStringLiteral("exceptBrokerage"), QStringLiteral("0")}};
    return {kBookSuccess, QStringLiteral("成功"),
            QJsonObject{{QStringLiteral("brokerageInfo"),
                         account.brokerageInfo.isEmpty() ? nothingYet : account.brokerageInfo}}};
  }
  return refusal("2011", QStringLiteral("用户不存在"));
}

AccountBook::Outcome AccountBook::checkRight(const QVariantMap &body,
                                             const SessionCheck &knownSession) const {
  // Agents who are not signed in get an answer too: a refusal.
  const bool granted =
      knownSession(text(body, "sessionId")) && grantedMenus_.contains(text(body, "menuName"));
  // The envelope succeeds even on refusal; respCode inside the body (1 here, 0 below) carries the
  // decision.
  if (!granted) {
    return {
        kBookSuccess, QStringLiteral("成功"),
        QJsonObject{{QStringLiteral("respCode"), 1}, {QStringLiteral("respDesc"), QStringLiteral("无权限")}}};
  }
  // The last signed-in agent's own methods win. After a sign-in by an account whose
  // marketingMethods is empty, the rights' methods are sent instead.
  return {kBookSuccess, QStringLiteral("成功"),
          QJsonObject{{QStringLiteral("respCode"), 0},
                      {QStringLiteral("respDesc"), QStringLiteral("有权限")},
                      {QStringLiteral("marketingMethods"),
                       signedInMethods_.isEmpty() ? marketingMethods_ : signedInMethods_}}};
}

// Returns the first account with the number, or nullptr. The pointer is invalidated by any later
// change to accounts_, such as an append.
AccountBook::Account *AccountBook::byPhone(const QString &phone) {
  for (Account &account : accounts_) {
    if (account.phoneNumber == phone) return &account;
  }
  return nullptr;
}

}  // namespace devserver
