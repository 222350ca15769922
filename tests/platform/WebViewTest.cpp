#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>
#include <thread>

#include "platform/ui/WebView.h"
#include "tests/support/Screenshots.h"

namespace {

// Test pages on loopback: a page with a link and an echo function, a
// redirect to it, and a form target that keeps what was posted.
class PageServer {
 public:
  PageServer() {
    server_.Get("/page", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><title>Page</title><script>"
          "var received = [];"
          "function echo() { received = Array.from(arguments); return received.join('|'); }"
          "</script></head><body><a href=\"other?x=1\">next</a></body></html>",
          "text/html");
    });
    server_.Get("/other", [](const httplib::Request &, httplib::Response &response) {
      response.set_content("<html><head><title>Other</title></head><body>other</body></html>", "text/html");
    });
    server_.Get("/moved", [](const httplib::Request &, httplib::Response &response) {
      response.set_redirect("/page");
    });
    server_.Get("/shot", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><meta charset=\"utf-8\"></head>"
          "<body style=\"margin:0;background:#f8f8f8;font-family:'Noto Sans CJK SC'\">"
          "<div style=\"background:#f39c12;color:white;padding:12px;font-size:20px\">Web page</div>"
          "<p style=\"padding:12px\">A plain page shown in the web view.</p>"
          "<a style=\"margin:12px\" href=\"other\">A link</a></body></html>",
          "text/html");
    });
    // Links of other schemes, and one web link to end a series of taps on.
    server_.Get("/schemes", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><title>Schemes</title></head><body>"
          "<a id=\"mailto\" href=\"mailto:agent@example.com\">mail</a>"
          "<a id=\"tel\" href=\"tel:13800138000\">call</a>"
          "<a id=\"file\" href=\"file:///etc/hostname\">file</a>"
          "<a id=\"data\" href=\"data:text/html,<title>Data</title>\">data</a>"
          "<a id=\"app\" href=\"weixin://pay?order=1\">app</a>"
          "<a id=\"web\" href=\"other?after=1\">web</a></body></html>",
          "text/html");
    });
    // A frame holding a link of its own.
    server_.Get("/framed", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><title>Framed</title></head><body><iframe src=\"inner\"></iframe></body></html>",
          "text/html");
    });
    server_.Get("/inner", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><title>Inner</title></head><body><a id=\"marker\" href=\"other?marker=1\">go</a>"
          "</body></html>",
          "text/html");
    });
    // Links that would open a new window.
    server_.Get("/windows", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(
          "<html><head><title>Windows</title><script>"
          "function openOther() { window.open('other?opened=1'); }"
          "</script></head><body><a id=\"blank\" target=\"_blank\" href=\"other?blank=1\">new</a>"
          "</body></html>",
          "text/html");
    });
    server_.Post("/form", [this](const httplib::Request &request, httplib::Response &response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        posts_.push_back({request.body, request.get_header_value("Content-Type")});
      }
      response.set_content("<html><body>posted</body></html>", "text/html");
    });
    // The browser opens spare connections ahead of need; each holds a server
    // thread while it idles, so idle ones are dropped quickly.
    server_.set_keep_alive_timeout(1);
    server_.set_read_timeout(1, 0);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PageServer() {
    server_.stop();
    thread_.join();
  }

  QUrl url(const QString &path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
  }

  struct Post {
    std::string body;
    std::string contentType;
  };
  std::vector<Post> posts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Post> posts_;
};

// The web engine's helper processes this process has started.
int engineProcessCount() {
  int count = 0;
  const QString parent = QString::number(getpid());
  for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList after = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (text.contains(QLatin1String("(QtWebEngineProc")) && after.value(1) == parent) ++count;
  }
  return count;
}

// Keeps what the web view asked and told, in order.
class RecordingWebDelegate : public WebViewDelegate {
 public:
  struct Asked {
    WebRequest request;
    NavigationType type;
  };

  bool webView_shouldStartLoadWithRequest_navigationType(WebView &, const WebRequest &request,
                                                         NavigationType type) override {
    asked.push_back({request, type});
    events.append(QStringLiteral("ask ") + request.url.path());
    return !refuse || !refuse(request);
  }
  void webViewDidStartLoad(WebView &) override { events.append(QStringLiteral("start")); }
  void webViewDidFinishLoad(WebView &) override { events.append(QStringLiteral("finish")); }
  void webView_didFailLoadWithError(WebView &, const QString &error) override {
    events.append(QStringLiteral("fail"));
    errors.append(error);
  }

  std::function<bool(const WebRequest &)> refuse;
  std::vector<Asked> asked;
  QStringList events;
  QStringList errors;
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(375, 667);
    web = new WebView(QRectF(0, 0, 375, 667), &window);
    web->setDelegate(&delegate);
    window.show();
  }

  // Loads and waits until the load has ended either way.
  bool loadAndWait(const WebRequest &request) {
    const qsizetype ends = endCount();
    web->loadRequest(request);
    return QTest::qWaitFor([&] { return endCount() > ends; }, kWaitMs);
  }
  qsizetype endCount() const {
    return delegate.events.count(QStringLiteral("finish")) + delegate.events.count(QStringLiteral("fail"));
  }
  QVariant evaluate(const QString &script) {
    QVariant result;
    bool done = false;
    web->evaluateJavaScript(script, &window, [&](const QVariant &value) {
      result = value;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << script.toStdString();
    return result;
  }

  static constexpr int kWaitMs = 20000;
  PageServer server;
  QWidget window;
  WebView *web = nullptr;
  RecordingWebDelegate delegate;
};

TEST_F(WebViewTest, LoadsAPageAfterAskingAndTellsItsStartAndFinish) {
  EXPECT_TRUE(WebView::engineStarted());
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/page"))));
  EXPECT_EQ(delegate.events, QStringList({"ask /page", "start", "finish"}));
  ASSERT_EQ(delegate.asked.size(), 1u);
  EXPECT_EQ(delegate.asked[0].request.url, server.url("/page"));
  EXPECT_EQ(delegate.asked[0].request.method, "GET");
  EXPECT_EQ(delegate.asked[0].type, NavigationType::Other);
  EXPECT_EQ(web->request().url, server.url("/page"));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(evaluate("document.title").toString(), "Page");
  EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, ALinkTheDelegateRefusesIsAskedWithItsAbsoluteAddressAndDoesNotLoad) {
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/page"))));
  delegate.refuse = [](const WebRequest &request) { return request.url.path() == "/other"; };
  delegate.events.clear();

  web->evaluateJavaScript("document.querySelector('a').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.asked.size() == 2; }, kWaitMs));
  EXPECT_EQ(delegate.asked[1].request.url, server.url("/other?x=1"));
  EXPECT_EQ(delegate.asked[1].type, NavigationType::LinkClicked);
  // The script's answer comes from the page that clicked: the refused link
  // replaced nothing.
  EXPECT_EQ(evaluate("document.title").toString(), "Page");
  EXPECT_EQ(web->request().url, server.url("/page"));
  EXPECT_FALSE(delegate.events.contains("finish")) << delegate.events.join(',').toStdString();

  // Allowed, the same link loads and leaves history to go back to.
  delegate.refuse = nullptr;
  web->evaluateJavaScript("document.querySelector('a').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.events.contains("finish"); }, kWaitMs));
  EXPECT_EQ(evaluate("document.title").toString(), "Other");
  EXPECT_EQ(web->request().url, server.url("/other?x=1"));
  EXPECT_TRUE(web->canGoBack());
  // One load in all, the allowed one: the refused click started none of its own.
  EXPECT_EQ(delegate.events.count("finish"), 1) << delegate.events.join(',').toStdString();
  EXPECT_EQ(delegate.asked.size(), 3u);
}

TEST_F(WebViewTest, AServerRedirectIsANavigationOfItsOwn) {
  struct Case {
    const char *name;
    bool refuseRedirect;
    const char *title;
  };
  // Refused first, on a view that has shown nothing yet.
  const Case cases[] = {{"refused", true, ""}, {"allowed", false, "Page"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate = RecordingWebDelegate();
    web->setDelegate(&delegate);
    if (c.refuseRedirect)
      delegate.refuse = [](const WebRequest &request) { return request.url.path() == "/page"; };
    loadAndWait(WebRequest::get(server.url("/moved")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web->isLoading(); }, kWaitMs));
    ASSERT_EQ(delegate.asked.size(), 2u) << delegate.events.join(',').toStdString();
    EXPECT_EQ(delegate.asked[0].request.url, server.url("/moved"));
    EXPECT_EQ(delegate.asked[1].request.url, server.url("/page"));
    EXPECT_EQ(delegate.asked[1].type, NavigationType::Other);
    if (!c.refuseRedirect) {
      EXPECT_EQ(evaluate("document.title").toString(), c.title);
      EXPECT_EQ(web->request().url, server.url("/page"));
    } else {
      // Refused mid-load: the load started ends as a failure.
      EXPECT_EQ(delegate.events, QStringList({"ask /moved", "start", "ask /page", "fail"}));
      EXPECT_NE(evaluate("document.title").toString(), "Page");
    }
  }
}

TEST_F(WebViewTest, PostsTheFormBodyAsGiven) {
  const QByteArray body = "sessionId=a%2Bb&destUrl=http%3A%2F%2Fmall%2Fx%3Fy%3D1";
  ASSERT_TRUE(loadAndWait(WebRequest::post(server.url("/form"), body)));
  EXPECT_EQ(delegate.events.last(), "finish");
  ASSERT_EQ(delegate.asked.size(), 1u);
  EXPECT_EQ(delegate.asked[0].request.method, "POST");
  EXPECT_EQ(delegate.asked[0].request.body, body);
  const auto posts = server.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, body.toStdString());
  EXPECT_EQ(posts[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(WebViewTest, CallsPageFunctionsWithTheExactTextAndDropsResultsForAGoneContext) {
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/page"))));
  EXPECT_EQ(evaluate("1 + 2").toInt(), 3);
  EXPECT_FALSE(evaluate("undefined").isValid());

  const QStringList texts = {QStringLiteral("say \"hi\" it's"),   QStringLiteral("back\\slash \\n"),
                             QStringLiteral("two\nlines\r\ttab"), QString::fromUtf8("sep\u2028par\u2029end"),
                             QStringLiteral("中文 </script>"),    QString()};
  QVariant result;
  bool done = false;
  web->callFunction("echo", texts, &window, [&](const QVariant &value) {
    result = value;
    done = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
  EXPECT_EQ(result.toString(), texts.join('|'));
  EXPECT_EQ(evaluate("received").toStringList(), texts);

  // The context goes before the result arrives: nothing is called.
  bool called = false;
  auto *context = new QObject();
  web->evaluateJavaScript("'late'", context, [&](const QVariant &) { called = true; });
  delete context;
  EXPECT_EQ(evaluate("'after'").toString(), "after");
  EXPECT_FALSE(called);
}

TEST_F(WebViewTest, AnUnreachableServerFailsTheLoad) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/page").arg(port));
  ASSERT_TRUE(loadAndWait(WebRequest::get(url)));
  EXPECT_EQ(delegate.events, QStringList({"ask /page", "start", "fail"}));
  EXPECT_FALSE(delegate.errors.value(0).isEmpty());
}

// No address of another scheme loads or reaches the delegate, from a link or
// from the application; a web link after them is asked as usual.
TEST_F(WebViewTest, OnlyWebAddressesLoadAndOthersNeverReachTheDelegate) {
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/schemes"))));
  for (const char *id : {"mailto", "tel", "file", "data", "app"}) {
    web->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
  }
  for (const char *address : {"file:///etc/hostname", "data:text/html,<title>Data</title>",
                              "javascript:document.title='Script'", "weixin://pay?order=2"}) {
    web->loadRequest(WebRequest::get(QUrl(address)));
  }
  EXPECT_EQ(web->request().url, server.url("/schemes"));
  delegate.refuse = [](const WebRequest &) { return true; };
  web->evaluateJavaScript("document.getElementById('web').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.asked.size() == 2; }, kWaitMs));
  // The script's answer comes after whatever the earlier clicks asked.
  EXPECT_EQ(evaluate("document.title").toString(), "Schemes");
  ASSERT_EQ(delegate.asked.size(), 2u) << delegate.events.join(',').toStdString();
  EXPECT_EQ(delegate.asked[1].request.url, server.url("/other?after=1"));
  EXPECT_EQ(web->request().url, server.url("/schemes"));
}

// A frame's navigations are asked as the page's own are, and leave the
// view's request to the page.
TEST_F(WebViewTest, AFramesNavigationsAreAskedAndLeaveTheViewsRequest) {
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/framed"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.asked.size() == 2; }, kWaitMs));
  EXPECT_EQ(delegate.asked[1].request.url, server.url("/inner"));
  EXPECT_EQ(web->request().url, server.url("/framed"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return evaluate("document.querySelector('iframe').contentDocument.title").toString() == "Inner";
      },
      kWaitMs));

  // The frame's link, refused (as a screen that opens its own page for it does).
  delegate.refuse = [](const WebRequest &request) { return request.url.path() == "/other"; };
  web->evaluateJavaScript(
      "document.querySelector('iframe').contentDocument.getElementById('marker').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.asked.size() == 3; }, kWaitMs));
  EXPECT_EQ(delegate.asked[2].request.url, server.url("/other?marker=1"));
  EXPECT_EQ(delegate.asked[2].type, NavigationType::LinkClicked);
  EXPECT_EQ(evaluate("document.querySelector('iframe').contentDocument.title").toString(), "Inner");

  // Allowed, it loads in the frame; the view still shows the page.
  delegate.refuse = nullptr;
  web->evaluateJavaScript(
      "document.querySelector('iframe').contentDocument.getElementById('marker').click()");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return evaluate("document.querySelector('iframe').contentDocument.title").toString() == "Other";
      },
      kWaitMs));
  EXPECT_EQ(web->request().url, server.url("/framed"));
}

// What would open a new window is asked once and, allowed, loads in the view.
TEST_F(WebViewTest, ANewWindowLoadsInTheSameViewUnlessRefused) {
  struct Case {
    const char *name;
    const char *script;
    const char *address;
  };
  const Case cases[] = {
      {"link with a target", "document.getElementById('blank').click()", "/other?blank=1"},
      {"window.open", "openOther()", "/other?opened=1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate = RecordingWebDelegate();
    web->setDelegate(&delegate);
    ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/windows"))));

    delegate.refuse = [](const WebRequest &request) { return request.url.path() == "/other"; };
    web->evaluateJavaScript(c.script);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.asked.size() == 2; }, kWaitMs));
    EXPECT_EQ(delegate.asked[1].request.url, server.url(c.address));
    EXPECT_EQ(evaluate("document.title").toString(), "Windows");
    EXPECT_EQ(web->request().url, server.url("/windows"));

    delegate.refuse = nullptr;
    web->evaluateJavaScript(c.script);
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate("document.title").toString() == "Other"; }, kWaitMs));
    EXPECT_EQ(web->request().url, server.url(c.address));
    ASSERT_EQ(delegate.asked.size(), 3u) << delegate.events.join(',').toStdString();
    EXPECT_EQ(delegate.asked[2].request.url, server.url(c.address));
  }
}

TEST_F(WebViewTest, Screenshot) {
  web->setScalesPageToFit(true);
  ASSERT_TRUE(loadAndWait(WebRequest::get(server.url("/shot"))));
  ASSERT_EQ(delegate.events.last(), "finish");
  // The first frame reaches the widget a moment after the load.
  QImage shot;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        shot = window.grab().toImage();
        return shot.pixelColor(5, 5) == QColor(0xF3, 0x9C, 0x12);
      },
      kWaitMs));
  EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("webview-375")));
}

TEST(WebEngineStart, WaitsForTheFirstWebView) {
  QWidget window;
  window.show();
  QCoreApplication::processEvents();
  if (WebView::engineStarted()) GTEST_SKIP() << "an earlier test of this process started the engine";
  EXPECT_FALSE(WebView::engineStarted());
  EXPECT_EQ(engineProcessCount(), 0);
  // Clearing before any web view leaves the engine stopped too.
  WebView::clearCookiesAndCache();
  EXPECT_FALSE(WebView::engineStarted());

  auto *web = new WebView(QRectF(0, 0, 375, 667), &window);
  EXPECT_TRUE(WebView::engineStarted());
  web->loadRequest(WebRequest::get(QUrl(QStringLiteral("about:blank"))));
  EXPECT_TRUE(QTest::qWaitFor([] { return engineProcessCount() > 0; }, 20000));
}

TEST(WebViewScriptText, QuotesEveryArgumentAsAJavaScriptString) {
  struct Case {
    QString text;
    QString literal;
  };
  const Case cases[] = {
      {QString(), QStringLiteral("\"\"")},
      {QStringLiteral("plain 中文"), QStringLiteral("\"plain 中文\"")},
      {QStringLiteral("a\"b'c"), QStringLiteral("\"a\\\"b'c\"")},
      {QStringLiteral("a\\b"), QStringLiteral("\"a\\\\b\"")},
      {QStringLiteral("a\nb\rc\td"), QStringLiteral("\"a\\nb\\rc\\td\"")},
      {QString(QChar(0x01)) + QChar(0x1F), QStringLiteral("\"\\u0001\\u001f\"")},
      {QString(QChar(0x2028)) + QChar(0x2029), QStringLiteral("\"\\u2028\\u2029\"")},
      {QStringLiteral("</script>"), QStringLiteral("\"</script>\"")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WebView::javaScriptStringLiteral(c.text), c.literal) << c.text.toStdString();
}

// The build folder's module is for the build's own programs: an installed
// program never looks at the path its build had, whatever lies there now.
TEST(WebEngineModuleFolder, OnlyAProgramRunningInsideTheBuildFolderLooksThere) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir dir(root.path());
  for (const char *folder : {"build/app", "build2", "elsewhere"}) ASSERT_TRUE(dir.mkpath(folder));
  ASSERT_TRUE(QFile::link(dir.filePath("build/app"), dir.filePath("link-to-app")));
  ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("build/link-out")));
  ASSERT_TRUE(QFile::link(dir.filePath("build"), dir.filePath("build-link")));
  const struct {
    const char *name;
    const char *program;
    const char *build;
    bool looks;
  } rows[] = {
      {"a program folder inside", "build/app", "build", true},
      {"the build folder itself", "build", "build", true},
      {"outside", "elsewhere", "build", false},
      {"a sibling sharing the name's start", "build2", "build", false},
      {"a link into the build folder", "link-to-app", "build", true},
      {"a link inside that leads out", "build/link-out", "build", false},
      {"a way up and out", "build/app/../../elsewhere", "build", false},
      {"the build folder named through a link", "build/app", "build-link", true},
      {"a build folder that is gone", "elsewhere", "gone", false},
      {"a program folder that is gone", "build/gone", "build", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WebView::looksInBuildFolder(dir.filePath(row.program), dir.filePath(row.build)), row.looks);
  }
}

}  // namespace
