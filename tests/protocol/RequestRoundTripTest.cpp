/*
 * Tests that requests built by the message classes reach the dev server in the expected shape and
 * that replies come back into the same message object. Each test installs a canned reply on the
 * server for one business code or form key, sends a request through an HttpConnector, and blocks
 * until the recorder sees a finish or a failure callback. The test then checks what the server
 * recorded on the way out and what the message kept from the reply.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "devserver/DevServer.h"
#include "protocol/HttpConnector.h"
#include "protocol/HttpStatus.h"
#include "protocol/message.h"
#include "protocol/requests/UploadPhotoMessage.h"

namespace {

// Status delegate that keeps whichever callback arrives so the test can inspect it after the wait.
class FinishRecorder : public HttpStatus {
 public:
  void requestDidFinished(const MessagePtr &request) override { finished = request; }
  void requestFailed(const QVariantMap &status) override { failure = status; }

  // True once either callback has fired; a failure with an empty status map would not count as
  // done.
  bool done() const { return finished != nullptr || !failure.isEmpty(); }

  MessagePtr finished;
  QVariantMap failure;
};

class RequestRoundTripTest : public ::testing::Test {
 protected:
  // start() must return a positive value or the test stops here. The delegate is set before any
  // send so that no callback is missed.
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    connector.setStatusDelegate(&recorder);
  }
  void TearDown() override { server.stop(); }

  void waitForReply() {
    // qWaitFor keeps the event loop running, which the connector needs to make progress, for up to
    // 10000 ms. On failure the STATUS_CODE from the status map is printed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder.done(); }, 10000));
    ASSERT_TRUE(recorder.failure.isEmpty()) << recorder.failure.value("STATUS_CODE").toString().toStdString();
  }

  devserver::DevServer server;
  HttpConnector connector;
  FinishRecorder recorder;
};

TEST_F(RequestRoundTripTest, EnvelopeRequestGoesOutWithItsBodyAndKeepsItsReplyKeys) {
  const QVariantMap payInfo{{"@class", "com.example.PayInfo"}, {"payType", "2"}};
  // Wraps the reply in a header and body envelope so the connector can read respCode from the
  // header.
  devserver::ReplyOverride reply;
  reply.reply = QVariantMap{
      {"header", QVariantMap{{"respCode", "0000"}, {"respMsg", "ok"}, {"identityId", ""}}},
      {"body", QVariantMap{{"orderCode", "A100"}, {"postUrl", "http://pay.example/"}, {"state", "0"}}}};
  server.setOverride("qm0026", reply);

  const MessagePtr request = message::createByName("CreateOrderMessage");
  ASSERT_TRUE(request);
  // requestInfo holds a key the message does not send ("notListed") and leaves out expand and
  // addrInfo, so the test can check both dropping and null-filling.
  request->requestInfo = {{"payInfo", payInfo}, {"deliveryType", "1"}, {"notListed", "x"}};
  connector.serviceUrl = server.baseUrl() + "/mapp/json.do";
  connector.allowCompressed = true;
  connector.sendMessage_synchronously_SessionId(request, false, "");
  waitForReply();

  const QList<devserver::RecordedRequest> sent = server.requests();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().bizCode, "qm0026");
  const QVariantMap body = sent.first().envelope.value("body").toMap();
  EXPECT_EQ(body.value("@class"), "com.tkrz.app.mapp.model.req.QM0026Request");
  EXPECT_EQ(body.value("payInfo"), payInfo);
  EXPECT_EQ(body.value("deliveryType"), "1");
  // Fields the message knows but requestInfo lacks are sent as JSON null rather than left out.
  EXPECT_EQ(body.value("expand").typeId(), QMetaType::Nullptr);
  EXPECT_EQ(body.value("addrInfo").typeId(), QMetaType::Nullptr);
  EXPECT_FALSE(body.contains("notListed"));

  ASSERT_EQ(recorder.finished, request);
  EXPECT_EQ(request->getRspcode(), "0000");
  // Only orderCode and postUrl reach rspInfo; "state" in the reply body is not kept.
  EXPECT_EQ(request->rspInfo,
            QVariant(QVariantMap{{"orderCode", "A100"}, {"postUrl", "http://pay.example/"}}));
}

TEST_F(RequestRoundTripTest, RawTextRequestPostsThePlainValueAndKeepsTheReplyText) {
  devserver::ReplyOverride reply;
  // A raw body replaces the JSON envelope, so the reply is plain text.
  reply.rawBody = QByteArray("photo-0042");
  server.setOverride("imgBase64", reply);

  auto upload = std::dynamic_pointer_cast<UploadPhotoMessage>(message::createByName("UploadPhotoMessage"));
  ASSERT_TRUE(upload);
  // Only photoStr is posted; "expand" is expected to stay out of the form.
  upload->requestInfo = {{"photoStr", "aGVsbG8+/w=="}, {"expand", "not sent"}};
  connector.serviceUrl = server.baseUrl() + "upload";
  // The last argument names the form field that carries the photo value.
  connector.uploadPhotoMessage_synchronously_SessionId_PostKey(upload, false, "", "imgBase64");
  waitForReply();

  const QList<devserver::RecordedRequest> sent = server.requests();
  ASSERT_EQ(sent.size(), 1);
  const QList<QPair<QString, QString>> expectedForm{{"imgBase64", "aGVsbG8+/w=="}};
  EXPECT_EQ(sent.first().form, expectedForm);
  // No JSON envelope is sent for this kind of request.
  EXPECT_TRUE(sent.first().envelopeText.isEmpty());
  EXPECT_EQ(upload->saveId, "photo-0042");
  // The reply text goes into saveId and rspInfo is left invalid, not filled.
  EXPECT_FALSE(upload->rspInfo.isValid());
}

}  // namespace
