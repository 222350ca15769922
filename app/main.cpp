#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include "account/AccountScreens.h"
#include "app/LaunchFigures.h"
#include "app/LaunchHandOver.h"
#include "app/NamedScreenLaunch.h"
#include "campus/CampusGallery.h"
#include "campus/CampusScreens.h"
#include "catalog/CatalogGallery.h"
#include "catalog/CatalogScreens.h"
#include "orders/OrderScreens.h"
#include "orders/OrdersGallery.h"
#include "platform/InstanceChannel.h"
#include "platform/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ChatAppPayPanel.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SharePlatformPanel.h"
#include "platform/ui/ShareSheetPresenter.h"
#include "platform/ui/WebEngineSetup.h"
#include "platform/ui/WindowActivation.h"
#include "reader/ReaderGallery.h"
#include "reader/ReaderScreens.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/PageCurlGallery.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "shell/WindowRequestPresenter.h"
#include "tools/ToolsGallery.h"

namespace {

// Tells once the window has settled: no progress overlay (no request under
// way) and nothing redrawn for a moment. Something that keeps moving (a
// spinner) is given a few seconds after the last request; a request that
// never ends, a longer while.
class SettledWindow : public QObject {
  Q_OBJECT
 public:
  SettledWindow(ApplicationWindow &window, QObject *parent) : QObject(parent), window_(window) {
    window_.installEventFilter(this);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &SettledWindow::check);
  }

  void start() {
    if (QWindow *handle = window_.windowHandle()) handle->installEventFilter(this);
    sinceStart_.start();
    sinceBusy_.start();
    sinceDrawn_.start();
    poll_.start();
  }

 signals:
  void settled();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) sinceDrawn_.restart();
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kPollMs = 100;
  static constexpr int kQuietMs = 500;
  static constexpr int kMovingMs = 3000;
  static constexpr int kLongestMs = 20000;

  void check() {
    const bool busy = ProgressHUD::HUDForView(&window_) != nullptr;
    if (busy) sinceBusy_.restart();
    const bool still = !busy && (sinceDrawn_.elapsed() >= kQuietMs || sinceBusy_.elapsed() >= kMovingMs);
    if (!still && sinceStart_.elapsed() < kLongestMs) return;
    poll_.stop();
    emit settled();
  }

  ApplicationWindow &window_;
  QTimer poll_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sinceBusy_;
  QElapsedTimer sinceDrawn_;
};

}  // namespace

int main(int argc, char *argv[]) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Sales application for the branch's field agents."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Screen size in points."),
                                      QStringLiteral("WxH"), QStringLiteral("375x667"));
  const QCommandLineOption screenshotOption(
      QStringLiteral("screenshot"),
      QStringLiteral(
          "Save the window as PNG once it has settled after its first paint (no request under way, "
          "nothing redrawn for a moment), then exit."),
      QStringLiteral("FILE"));
  const QCommandLineOption homeOption(
      QStringLiteral("home"), QStringLiteral("Data folder of the application."), QStringLiteral("DIR"));
  const QCommandLineOption galleryOption(
      QStringLiteral("gallery"),
      QStringLiteral("Show the gallery of the platform's controls instead of the application."));
  const QCommandLineOption tabOption(QStringLiteral("tab"),
                                     QStringLiteral("Select this tab of the frame (0 = home) once it shows."),
                                     QStringLiteral("N"));
  const QCommandLineOption figuresOption(
      QStringLiteral("figures"),
      QStringLiteral("Print the launch figures: time to the first painted frame, and resident memory once "
                     "the window has settled (with --screenshot)."));
  const QCommandLineOption screenOption = NamedScreenLaunch::screenOption();
  const QCommandLineOption screenParamsOption = NamedScreenLaunch::paramsOption();
  parser.addOptions({sizeOption, screenshotOption, homeOption, galleryOption, tabOption, figuresOption,
                     screenOption, screenParamsOption, LaunchHandOver::openUrlOption(),
                     LaunchHandOver::pushOption()});

  // A link or payload for the salesapp that runs on this data folder goes to
  // it before this process makes a window.
  const LaunchHandOver handOver(argc, argv, parser, homeOption);
  if (const std::optional<int> handedOver = handOver.exitCode()) return *handedOver;

  WebEngineSetup::prepareBeforeApplication();
  Application app(argc, argv);
  Application::setApplicationName(QStringLiteral("salesapp"));
  Application::setApplicationVersion(QStringLiteral(SALESAPP_BUILD_VERSION));
  parser.process(app);

  QTextStream err(stderr);
  const std::optional<QSize> size = ApplicationWindow::parseSize(parser.value(sizeOption));
  if (!size) {
    err << "salesapp: --size wants WxH in points, e.g. 375x667\n";
    return 2;
  }
  if (parser.isSet(homeOption)) Paths::setAppDataDirOverride(parser.value(homeOption));

  ApplicationWindow::setScreenSize(*size);
  ApplicationWindow &window = ApplicationWindow::shared();
  QTextStream out(stdout);
  const bool figures = parser.isSet(figuresOption);
  if (figures) {
    QObject::connect(&window, &ApplicationWindow::firstPainted, &app, [&out] {
      out << "first frame painted " << LaunchFigures::processAgeMs() << " ms after the process started\n";
      out.flush();
    });
  }
  if (parser.isSet(tabOption)) {
    const int tab = parser.value(tabOption).toInt();
    QObject::connect(&window, &ApplicationWindow::firstPainted, &app, [tab] {
      if (ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC())
        tabs->setSelectedIndex(tab);
    });
  }
  // The named screen comes once the home page's launch requests are
  // answered: the dispatcher answers one screen at a time, the latest asking.
  SettledWindow *launchSettled = nullptr;
  if (parser.isSet(screenOption)) {
    const QString name = parser.value(screenOption);
    QVariantMap arguments;
    if (parser.isSet(screenParamsOption))
      arguments.insert(ScreenRegistry::kParamsArgument,
                       NamedScreenLaunch::paramsOf(parser.value(screenParamsOption)));
    launchSettled = new SettledWindow(window, &app);
    QObject::connect(&window, &ApplicationWindow::firstPainted, launchSettled, &SettledWindow::start);
    QObject::connect(launchSettled, &SettledWindow::settled, &app,
                     [name, arguments] { NamedScreenLaunch::push(name, arguments); });
  }
  if (parser.isSet(screenshotOption)) {
    const QString file = parser.value(screenshotOption);
    // The first screen fills itself from the server (the home page's modules
    // and their pictures), and so does a named screen after it: the picture
    // waits until that is over.
    auto *settled = new SettledWindow(window, &app);
    if (launchSettled)
      QObject::connect(launchSettled, &SettledWindow::settled, settled, &SettledWindow::start);
    else
      QObject::connect(&window, &ApplicationWindow::firstPainted, settled, &SettledWindow::start);
    QObject::connect(settled, &SettledWindow::settled, &app, [&window, &err, &out, file, figures] {
      if (figures) {
        out << "resident memory once settled: " << LaunchFigures::residentKb() << " kB, web engine helpers "
            << LaunchFigures::webEngineResidentKb() << " kB\n";
        out.flush();
      }
      const bool saved = window.saveScreenshot(file);
      if (!saved) err << "salesapp: cannot write screenshot " << file << "\n";
      Application::exit(saved ? 0 : 1);
    });
  }
  if (parser.isSet(galleryOption)) {
    ToolsGallery::addSections();
    OrdersGallery::addSections();
    CatalogGallery::addSections();
    ReaderGallery::addSections();
    CampusGallery::addSections();
    PageCurlGallery::addSections();
    ViewController::setRootViewController(new ControlGallery());
    window.show();
    return Application::exec();
  }
  // The dispatcher's overlays and alerts, and the share service's sheets,
  // appear on the window.
  WindowRequestPresenter::install();
  ShareSheetPresenter::install();
  SharePlatformPanel::install();
  ChatAppPayPanel::install();
  // The shell builds the tab frame from these screens by name.
  registerShellScreens();
  registerAccountScreens();
  registerCatalogScreens();
  registerOrderScreens();
  registerReaderScreens();
  registerCampusScreens();
  // Later salesapps on this data folder hand their links and payloads to
  // this one.
  InstanceChannel channel(InstanceChannel::serverName());
  channel.setActivator([&window](const QString &token) { WindowActivation::bringForward(window, token); });
  channel.listen();
  handOver.deliverLinksAfterLaunch();
  // The delegate's launch installs the crash guard first, then shows the
  // guide pages or the tab frame.
  return Application::runWithDelegate(AppDelegate::shareMyApplication(), handOver.launchOptions());
}

#include "main.moc"
