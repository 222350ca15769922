#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include "app/PhoneWindow.h"
#include "platform/Paths.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("salesapp"));
  QApplication::setApplicationVersion(QStringLiteral(SALESAPP_BUILD_VERSION));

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
  parser.addOptions({sizeOption, screenshotOption, homeOption});
  parser.process(app);

  QTextStream err(stderr);
  const std::optional<QSize> size = PhoneWindow::parseSize(parser.value(sizeOption));
  if (!size) {
    err << "salesapp: --size wants WxH in points, e.g. 375x667\n";
    return 2;
  }
  if (parser.isSet(homeOption)) Paths::setAppDataDirOverride(parser.value(homeOption));

  PhoneWindow window(*size);
  if (parser.isSet(screenshotOption)) {
    const QString file = parser.value(screenshotOption);
    QObject::connect(&window, &PhoneWindow::firstPainted, &app, [&window, &err, file] {
      const bool saved = window.saveScreenshot(file);
      if (!saved) err << "salesapp: cannot write screenshot " << file << "\n";
      QApplication::exit(saved ? 0 : 1);
    });
  }
  window.show();
  return QApplication::exec();
}
