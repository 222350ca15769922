/*
 * Builds the answers for the services other than the sales server: picture files, the application
 * store's lookup, ID photo decoding and the chat app's pay-request servers. Each method is static
 * and turns its inputs into an Answer of status, body and content type. Picture and photo decoding
 * read files from the fixtures' "img" folder. The two pay methods go through OrderReplies:
 * paymentReport changes its state, while payDetails only reads it.
 */
#include "devserver/SideServices.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "devserver/RequestFields.h"

namespace devserver {
namespace {

// Both the picture answers and the portrait of photo decoding are read from this folder under the
// fixtures folder.
const QString kPicturesFolder = QStringLiteral("img");
// Form field names that paymentReport reads through firstFormValue.
const QString kPrepayIdField = QStringLiteral("prepayid");
const QString kOutcomeField = QStringLiteral("outcome");

// A picture name is one plain file name of the pictures folder: no folder
// part, and no leading dot (so neither "." nor "..").
bool isPlainPictureName(const QString &name) {
  // The empty, length and leading-dot tests run before the character scan. "../a.png" fails on its
  // leading dot, and "img/a.png" fails in the loop because "/" is not allowed, so a name can only
  // reach files directly inside the pictures folder.
  if (name.isEmpty() || name.size() > 128 || name.startsWith(QLatin1Char('.'))) return false;
  for (const QChar c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'_' || c == u'.' || c == u'-';
    if (!plain) return false;
  }
  return true;
}

QByteArray pictureContentType(const QString &name) {
  // The text after the last dot, lower-cased: "Photo.JPG" gives "jpg" and so image/jpeg. A name
  // with no dot gives the whole name and falls through to octet-stream.
  const QString extension = name.section(QLatin1Char('.'), -1).toLower();
  if (extension == QLatin1String("png")) return "image/png";
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return "image/jpeg";
  if (extension == QLatin1String("gif")) return "image/gif";
  return "application/octet-stream";
}

// The first value of the form field `name`; "" when the form has none.
QString firstFormValue(const RecordedRequest &record, const QString &name) {
  // Fields keep the order they arrived in, so a repeated field yields its first value and later
  // ones are ignored.
  for (const auto &[field, value] : record.form) {
    if (field == name) return value;
  }
  return QString();
}

// A missing picture gets the web server's error page, as a real picture
// host answers; clients must not keep it as a picture.
Answer missingPictureAnswer() {
  return {404,
          "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
          "<p>The requested picture was not found on this server.</p></body></html>",
          "text/html; charset=utf-8", QStringLiteral("HTTP 404")};
}

}  // namespace

Answer SideServices::picture(const QString &fixturesFolder, const QString &name) {
  // Checked before the name test and the file, so this name always gets the HTML page, even when
  // the folder holds a file of that name.
  if (name == notAPictureName()) {
    return {200, "<html><body><p>Picture service under maintenance.</p></body></html>",
            "text/html; charset=utf-8", QStringLiteral("200")};
  }
  if (!isPlainPictureName(name)) return missingPictureAnswer();
  QFile file(QDir(fixturesFolder).filePath(kPicturesFolder + QLatin1Char('/') + name));
  // A file that is absent or cannot be opened gets the same 404 page as a rejected name.
  if (!file.open(QIODevice::ReadOnly)) return missingPictureAnswer();
  return {200, file.readAll(), pictureContentType(name), QStringLiteral("200")};
}

Answer SideServices::storeLookup(const QString &id, const QString &version, const QString &page) {
  if (id.isEmpty()) {
    return plainAnswer(400, "the lookup wants an id", QStringLiteral("HTTP 400"));
  }
  // "none": the store knows no release of the application.
  const bool none = version == QLatin1String(kNoStoreRelease);
  const QJsonObject release{{QStringLiteral("version"), version},
                            {QStringLiteral("trackViewUrl"), page},
                            {QStringLiteral("releaseNotes"), QStringLiteral("修复已知问题，提升使用体验。")}};
  // resultCount matches the results array: 0 with an empty array, 1 with the single release.
  const QJsonObject lookup{{QStringLiteral("resultCount"), none ? 0 : 1},
                           {QStringLiteral("results"), none ? QJsonArray() : QJsonArray{release}}};
  return {200, QJsonDocument(lookup).toJson(QJsonDocument::Compact), "application/json; charset=utf-8",
          QStringLiteral("200")};
}

Answer SideServices::photoDecoding(const QString &fixturesFolder, const QByteArray &body) {
  const auto photo = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
  QFile portrait(QDir(fixturesFolder).filePath(kPicturesFolder + QStringLiteral("/id_portrait.png")));
  // The body must decode as Base64 without errors and give at least one byte. This check comes
  // before the portrait is opened, so bad input gets a 400 even when the portrait file is missing.
  if (!photo || photo.decoded.isEmpty()) {
    return plainAnswer(400, "照片数据不是Base64文本", QStringLiteral("HTTP 400"));
  }
  if (!portrait.open(QIODevice::ReadOnly))
    return plainAnswer(500, "no portrait picture", QStringLiteral("HTTP 500"));
  // The portrait file's bytes are sent back as Base64 text, the same form the photo came in.
  return plainAnswer(200, portrait.readAll().toBase64(), QStringLiteral("200"));
}

Answer SideServices::payDetails(const OrderReplies &orders, const QString &prepayId) {
  const auto details = orders.payDetails(prepayId);
  if (!details) return plainAnswer(404, "no pay request of this prepayid", QStringLiteral("HTTP 404"));
  const QJsonObject body{{QStringLiteral("prepayid"), prepayId},
                         {QStringLiteral("orderCode"), details->orderCode},
                         {QStringLiteral("productName"), details->productName},
                         {QStringLiteral("price"),
                          details->price ? QJsonValue(money(*details->price)) : QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("payee"), details->payee}};
  return {200, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json; charset=utf-8",
          QStringLiteral("200")};
}

Answer SideServices::paymentReport(OrderReplies &orders, const RecordedRequest &record) {
  Answer answer;
  switch (
      orders.reportPayment(firstFormValue(record, kPrepayIdField), firstFormValue(record, kOutcomeField))) {
    case OrderReplies::Report::Taken:
      answer = plainAnswer(200, "ok", QStringLiteral("200"));
      break;
    case OrderReplies::Report::UnknownPayRequest:
      answer = plainAnswer(404, "no pay request of this prepayid", QStringLiteral("HTTP 404"));
      break;
    case OrderReplies::Report::UnknownOutcome:
      answer = plainAnswer(400, "outcome must be paid, cancelled or failed", QStringLiteral("HTTP 400"));
      break;
  }
  return answer;
}

}  // namespace devserver
