/*
 * Implements the base request object: a name-keyed factory registry from which request objects are
 * created, hashing and DES helpers, the JSON envelope writer, and reply reading. A reply goes
 * through parse, which keeps the raw text, turns it into a variant tree, copies the body into
 * rspInfo and then calls the subclass hook parseOther. getRspcode and getMSG then read that same
 * parsed tree, and getRspcode also stores a usable session identity in user defaults. The envelope
 * writer reports whether the body could be written, so the public writer can log a failure while
 * the log copy stays silent.
 */
#include "protocol/message.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QVariantList>
#include <algorithm>

#include "platform/Config.h"
#include "platform/HardwareAddress.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "protocol/DesToHexString.h"
#include "protocol/JsonBodyWriter.h"
#include "protocol/ReplyValues.h"
#include "protocol/requests/RequestRegistry.h"

namespace {

// A function-local static, so the table exists on first use whatever order statics are built in;
// registering a name again replaces its factory.
QHash<QString, message::Factory> &registry() {
  static QHash<QString, message::Factory> classes;
  return classes;
}

// Text for each known result code; any other code gets the "9999" entry's text through
// getRespondDescription.
const QHash<QString, QString> &localTexts() {
  static const QHash<QString, QString> texts = {
      {"0000", "正确"},         {"0001", "用户名不存在"},  {"0002", "密码错误"},       {"0003", "无权限"},
      {"0004", "版本过低"},     {"0005", "手机挂失"},      {"0006", "服务器内部错误"}, {"0007", "访问异常"},
      {"0008", "业务不存在"},   {"0009", "SessionID过期"}, {"0010", "数据错误"},       {"9999", "未知错误"},
      {"8888", "网络连接错误"}, {"5555", "连接超时"},      {"6666", "服务器报文异常"}, {"7777", "可选升级"},
      {"4444", "检测版本异常"},
  };
  return texts;
}

// The session goes back to the server in the "cookie" header, where a control
// character (CR and LF above all) would break the request apart.
bool isUsableSession(const QString &identity) {
  // An empty identity fails here too, so an empty session never replaces the stored one.
  return !identity.isEmpty() && std::none_of(identity.cbegin(), identity.cend(),
                                             [](QChar c) { return c < u'\x20' || c == u'\x7f'; });
}

}  // namespace

void message::registerClass(const QString &className, Factory factory) {
  registry().insert(className, std::move(factory));
}

std::shared_ptr<message> message::createByName(const QString &className) {
  // Registration is requested before every lookup, so callers need no setup step; an unknown name
  // yields nullptr.
  registerRequestClasses();
  const auto it = registry().constFind(className);
  return it == registry().constEnd() ? nullptr : (*it)();
}

bool message::isRegistered(const QString &className) {
  registerRequestClasses();
  return registry().contains(className);
}

// For example, an unlisted code such as "1234" falls back to the "9999" text.
QString message::getRespondDescription(const QString &code) {
  const auto &texts = localTexts();
  return texts.value(code, texts.value(QStringLiteral("9999")));
}

QString message::md5Encode(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QByteArray message::geteSHAEncryptedPaylod(const QString &text) {
  return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
}

QString message::getDeviceCode() { return md5Encode(HardwareAddress::read()); }

QString message::hexStringDes_withEncrypt(const QString &text, bool encrypt) {
  QString plain = text;
  // Line feeds are removed for both directions, so hex text that was wrapped over several lines
  // decrypts the same as one unbroken line.
  plain.remove(QLatin1Char('\n'));
  const QString key = Config::shared().value(QStringLiteral("message/des_key"));
  return encrypt ? DesToHexString::encrypt_withKey_usePadding(plain, key, true)
                 : DesToHexString::decrypt_withKey(plain, key);
}

QString message::getJSONHeader(const QVariantMap &header) {
  // Sets bizCode as a side effect; the warning in getRequestJSONFromHeader_withBody relies on it.
  // Only bizCode is taken from the map, and the other header fields are fixed text.
  bizCode = header.value(QStringLiteral("bizCode")).toString();
  return QStringLiteral(R"("@class":"com.tkrz.app.mapp.model.KVCHeader","bizCode":")") + bizCode +
         QStringLiteral(R"(","identityId":null,"respCode":null,"respMsg":null,"mode":"1","sign":null)");
}

QString message::bodyText(const QVariant &body) {
  QString text;
  if (!JsonBodyWriter::append(text, body)) return QStringLiteral("null");
  return text;
}

QString message::writeEnvelope(const QVariantMap &header, const QVariant &body, bool &bodyWritten) {
  // One buffer for the whole envelope: the body is written straight into it.
  QString text = QStringLiteral(R"({"@class":"com.tkrz.app.mapp.model.KVCDatapackage","header":{)");
  text.append(getJSONHeader(header)).append(QStringView(u"},\"body\":"));
  bodyWritten = JsonBodyWriter::append(text, body);
  // When JsonBodyWriter reports failure, null takes the body's place and the closing brace is
  // still added.
  if (!bodyWritten) text.append(QLatin1StringView("null"));
  text.append(QLatin1Char('}'));
  return text;
}

QString message::getRequestJSONFromHeader_withBody(const QVariantMap &header, const QVariant &body) {
  bool bodyWritten = false;
  QString text = writeEnvelope(header, body, bodyWritten);
  // No body (or a null one) is what some requests send; anything else was
  // meant to reach the server. The values stay out of the log.
  if (!bodyWritten && !ReplyValues::isNothing(body)) {
    Log::info(QStringLiteral("request body for %1 cannot be written as JSON; sent as null").arg(bizCode));
  }
  return text;
}

QString message::envelopeForLog(const QVariantMap &header, const QVariant &body) {
  bool bodyWritten = false;
  return writeEnvelope(header, body, bodyWritten);
}

void message::parse(const QString &reply) {
  // A null reply means nothing was read, and every field is left as it was. An empty but non-null
  // string is still parsed and then fails as JSON.
  if (reply.isNull()) return;
  responseInfo = reply;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || document.isNull()) {
    // An invalid jsonRspData is what makes getRspcode answer "6666".
    jsonRspData = QVariant();
  } else {
    jsonRspData = document.toVariant();
  }
  // rspInfo is filled before parseOther, so subclasses can read the body there.
  parseRspcodeSubItemsToRspInfo();
  parseOther();
}

void message::parseRspcodeSubItemsToRspInfo() {
  const QVariantMap reply = jsonRspData.toMap();
  // A body that is JSON null gives a null variant, which differs from the invalid variant used
  // when there is no body key at all.
  rspInfo = reply.contains(QStringLiteral("body")) ? reply.value(QStringLiteral("body")) : QVariant();
}

QString message::getRspcode() {
  // A reply that is no JSON object at all counts as an unreadable reply; a
  // header that is no object, is empty, or carries no usable code as a data
  // error: the dispatcher needs a text code either way.
  if (jsonRspData.typeId() != QMetaType::QVariantMap) {
    rspCode = QStringLiteral("6666");
    return rspCode;
  }
  const QVariant header = jsonRspData.toMap().value(QStringLiteral("header"));
  const QVariantMap headerMap = header.toMap();
  if (header.typeId() != QMetaType::QVariantMap || headerMap.isEmpty()) {
    rspCode = QStringLiteral("0010");
    return rspCode;
  }
  const QVariant identity = headerMap.value(QStringLiteral("identityId"));
  // The session is stored only when present and free of control characters; synchronize writes it
  // out at once.
  if (!ReplyValues::isNothing(identity) && isUsableSession(identity.toString())) {
    UserDefaults::standard().setObject(identity.toString(), QStringLiteral("sessionId"));
    UserDefaults::standard().synchronize();
  }
  const QVariant code = headerMap.value(QStringLiteral("respCode"));
  // A numeric respCode of 0 becomes the text "0", while an object, a list, null or no respCode at
  // all becomes "0010".
  if (ReplyValues::isNothing(code) || ReplyValues::isMap(code) || ReplyValues::isList(code)) {
    rspCode = QStringLiteral("0010");
  } else {
    rspCode = code.toString();
  }
  return rspCode;
}

QVariant message::getMSG() {
  const QVariantMap header = jsonRspData.toMap().value(QStringLiteral("header")).toMap();
  // An absent respMsg leaves rspDesc invalid, while a JSON null leaves it null.
  rspDesc = header.contains(QStringLiteral("respMsg")) ? header.value(QStringLiteral("respMsg")) : QVariant();
  return rspDesc;
}

bool message::readsAsTrue(const QVariant &value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return value.toDouble() != 0.0;
    case QMetaType::QString: {
      // Blanks, an optional sign and any zeros, then 1-9, Y or T.
      static const QRegularExpression truthy(QStringLiteral("^\\s*[+-]?0*[1-9YyTt]"));
      // For example, " 0012" and "yes" read as true, while "00", "" and "false" read as false.
      return truthy.match(value.toString()).hasMatch();
    }
    default:
      // Lists, maps, JSON null and invalid values all read as false.
      return false;
  }
}

bool message::isHouTai() const {
  const auto it = requestInfo.constFind(QStringLiteral("isHouTai"));
  // A request without an "isHouTai" parameter does not count as a background request.
  return it != requestInfo.constEnd() && readsAsTrue(*it);
}

QVariant messageVariant(const MessagePtr &object) { return QVariant::fromValue(object); }

MessagePtr messageFromVariant(const QVariant &value) {
  // Any value that does not hold a MessagePtr yields nullptr.
  return value.canConvert<MessagePtr>() ? value.value<MessagePtr>() : nullptr;
}
