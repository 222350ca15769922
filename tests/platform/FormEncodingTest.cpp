#include <gtest/gtest.h>

#include <QUrl>

#include "platform/HttpClient.h"

// The form body is percent-encoded by hand for speed; it must stay what
// QUrl::toPercentEncoding makes of each name and value.
TEST(FormEncodingTest, BodyIsPercentEncodedUtf8OfEveryField) {
  QString everyAscii;
  for (char16_t c = 0; c < 0x80; ++c) everyAscii += QChar(c);
  const QString loneSurrogate(QChar(char16_t(0xd800)));
  const struct {
    const char *name;
    QList<QPair<QString, QString>> fields;
  } cases[] = {
      {"Base64 value", {{"msg", "H4sIAAAAAAAAA+2Q/w=="}}},
      {"unreserved stay", {{"a-b.c_d~e", "AZaz09"}}},
      {"every ASCII character", {{everyAscii, everyAscii}}},
      {"beyond ASCII", {{QStringLiteral("名字"), QStringLiteral("华为 😀 é")}}},
      {"lone surrogate", {{"x", "a" + loneSurrogate + "b"}}},
      {"empty name and value", {{"", ""}}},
      {"several fields", {{"msg", "a b"}, {"xmlmsg", "c+d"}, {"", "="}}},
  };
  for (const auto &[name, fields] : cases) {
    SCOPED_TRACE(name);
    auto request = HttpRequest::formRequest(QUrl("http://127.0.0.1/"));
    QByteArray expected;
    for (const auto &[fieldName, value] : fields) {
      request->addPostValue(fieldName, value);
      if (!expected.isEmpty()) expected += '&';
      expected += QUrl::toPercentEncoding(fieldName) + '=' + QUrl::toPercentEncoding(value);
    }
    EXPECT_EQ(request->encodedBody(), expected);
  }
}
