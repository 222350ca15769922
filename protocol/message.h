#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

// What the transport and the dispatcher ask of every request object.
class MessageDelegate {
 public:
  virtual ~MessageDelegate() = default;
  virtual bool isHouTai() const = 0;
  virtual QString getBusinessCode() const = 0;
  virtual QString getRequest() = 0;
  virtual void parseResponse(const QString &reply) = 0;
};

// Base of every request of the sales-server protocol. One object serves one
// exchange: it writes the JSON envelope, reads the reply envelope and derives
// the result code. Absent values are invalid QVariants (or null QStrings);
// a JSON null is QVariant::fromValue(nullptr).
class message : public MessageDelegate {
 public:
  message() = default;
  ~message() override = default;
  message(const message &) = delete;
  message &operator=(const message &) = delete;

  // ----- class-level -----
  static QString getBizCode() { return QString(); }
  static QString getRespondDescription(const QString &code);
  static QString getNetLinkErrorCode() { return QStringLiteral("8888"); }
  static QString getTimeOutErrorCode() { return QStringLiteral("5555"); }
  static QString md5Encode(const QString &text);
  static QByteArray geteSHAEncryptedPaylod(const QString &text);
  // The MD5 of the machine's hardware address text.
  static QString getDeviceCode();
  // The DES text cipher under the configured key ("message/des_key"), line
  // feeds removed first: encrypts with padding to upper-case hexadecimal, or
  // decrypts such text. A null text when it cannot.
  static QString hexStringDes_withEncrypt(const QString &text, bool encrypt);

  // Request classes are created by name (the dispatcher names them).
  using Factory = std::function<std::shared_ptr<message>()>;
  static void registerClass(const QString &className, Factory factory);
  static std::shared_ptr<message> createByName(const QString &className);
  static bool isRegistered(const QString &className);

  // ----- envelope -----
  QString getJSONHeader(const QVariantMap &header);
  // A body that cannot be written as a JSON object goes out as null, with a
  // warning in the log.
  QString getRequestJSONFromHeader_withBody(const QVariantMap &header, const QVariant &body);
  // The body as indented JSON, or "null" when it cannot be written.
  static QString bodyText(const QVariant &body);

  // ----- reply -----
  void parse(const QString &reply);
  void parseRspcodeSubItemsToRspInfo();
  QString getRspcode();
  QVariant getMSG();

  // ----- what request classes answer -----
  bool isHouTai() const override;
  QString getBusinessCode() const override { return QStringLiteral("000000"); }
  QString getRequest() override { return QString(""); }
  QString getWaitMessage() const { return QString(""); }
  void parseResponse(const QString &) override {}
  virtual void parseOther() {}
  virtual void parseMessage() {}

  // The background rule on its own, for any parameter value.
  static bool readsAsTrue(const QVariant &value);

  // ----- fields -----
  QString rspCode;
  QVariant rspDesc;
  QString responseInfo;  // null when no reply was read
  QVariant jsonRspData;  // invalid when the reply was not JSON
  QVariant rspInfo;
  QVariantMap requestInfo;
  QString bizCode;
  bool compressed = false;
  bool responseCompressed = false;

 protected:
  // The envelope as getRequestJSONFromHeader_withBody writes it, without the
  // warning: for a copy that only goes to the log.
  QString envelopeForLog(const QVariantMap &header, const QVariant &body);

 private:
  QString writeEnvelope(const QVariantMap &header, const QVariant &body, bool &bodyWritten);
};

using MessagePtr = std::shared_ptr<message>;
Q_DECLARE_METATYPE(MessagePtr)

// Wraps and unwraps a request object for the result and status dictionaries.
QVariant messageVariant(const MessagePtr &object);
MessagePtr messageFromVariant(const QVariant &value);
