#include <QCommandLineParser>
#include <QTextStream>

#include "account/AccountScreens.h"
#include "catalog/CatalogScreens.h"
#include "platform/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/WindowRequestPresenter.h"
#include "shell/AppDelegate.h"

int main(int argc, char *argv[]) {
  Application app(argc, argv);
  Application::setApplicationName(QStringLiteral("salesapp"));
  Application::setApplicationVersion(QStringLiteral(SALESAPP_BUILD_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Sales application for the branch's field agents."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Screen size in points."),
                                      QStringLiteral("WxH"), QStringLiteral("375x667"));
  const QCommandLineOption screenshotOption(
      QStringLiteral("screenshot"),
      QStringLiteral("Save the window as PNG after its first paint, then exit."), QStringLiteral("FILE"));
  const QCommandLineOption homeOption(
      QStringLiteral("home"), QStringLiteral("Data folder of the application."), QStringLiteral("DIR"));
  const QCommandLineOption galleryOption(
      QStringLiteral("gallery"),
      QStringLiteral("Show the gallery of the platform's controls instead of the application."));
  parser.addOptions({sizeOption, screenshotOption, homeOption, galleryOption});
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
  if (parser.isSet(screenshotOption)) {
    const QString file = parser.value(screenshotOption);
    QObject::connect(&window, &ApplicationWindow::firstPainted, &app, [&window, &err, file] {
      const bool saved = window.saveScreenshot(file);
      if (!saved) err << "salesapp: cannot write screenshot " << file << "\n";
      Application::exit(saved ? 0 : 1);
    });
  }
  if (parser.isSet(galleryOption)) {
    ViewController::setRootViewController(new ControlGallery());
    window.show();
    return Application::exec();
  }
  // The dispatcher's overlays and alerts appear on the window.
  WindowRequestPresenter::install();
  // The shell builds the tab frame from these screens by name.
  registerAccountScreens();
  registerCatalogScreens();
  // The delegate's launch installs the crash guard first, then shows the
  // guide pages or the tab frame.
  return Application::runWithDelegate(AppDelegate::shareMyApplication());
}
