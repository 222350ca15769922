// salesapp-devserver [--port N] [--fixtures DIR] [--store-version V]
// [--store-page URL]: the stand-in sales server for the demo run. Stops on
// SIGINT or SIGTERM.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "devserver/DevServer.h"

namespace {

// Used when --port is not given; the option's help text repeats this number, so both must change
// together.
constexpr int kDefaultPort = 8642;

// Flushed at once so each line shows up immediately even when stdout is a pipe or a file. The
// server's request log goes through here as well.
void printLine(const QString &line) {
  std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  // Blocked before any server thread exists, so that only sigwait() below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("salesapp-devserver"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local stand-in for the sales server."));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"),
                                      QStringLiteral("Port on 127.0.0.1 (default 8642)."),
                                      QStringLiteral("N"), QString::number(kDefaultPort));
  const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                          QStringLiteral("Folder of the reply fixtures."),
                                          QStringLiteral("DIR"), devserver::DevServer::defaultFixturesDir());
  const QCommandLineOption storeVersionOption(
      QStringLiteral("store-version"),
      QStringLiteral("Version the store lookup reports (default %1, the installed one; \"none\": no release).")
          .arg(devserver::DevServer::defaultStoreVersion()),
      QStringLiteral("V"), devserver::DevServer::defaultStoreVersion());
  const QCommandLineOption storePageOption(QStringLiteral("store-page"),
                                           QStringLiteral("Store page address the store lookup reports."),
                                           QStringLiteral("URL"), devserver::DevServer::defaultStorePage());
  parser.addOption(portOption);
  parser.addOption(fixturesOption);
  parser.addOption(storeVersionOption);
  parser.addOption(storePageOption);
  // process() handles --help itself and ends the program on an unknown option or an option missing
  // its value.
  parser.process(app);

  bool portIsNumber = false;
  const int port = parser.value(portOption).toInt(&portIsNumber);
  // toInt fails on anything but an integer, such as "80a", and 0 passes the range test. Exit code
  // 2 marks bad arguments, apart from 1 for a failed listen.
  if (!portIsNumber || port < 0 || port > 65535) {
    std::fprintf(stderr, "salesapp-devserver: --port wants a number from 0 to 65535\n");
    return 2;
  }

  devserver::DevServer server(parser.value(fixturesOption));
  // The logger and the store release are set before start(), so they are already in place when it
  // begins listening.
  server.setRequestLogger(printLine);
  server.setStoreRelease(parser.value(storeVersionOption), parser.value(storePageOption));
  // A negative result from start() means the server could not listen on the port.
  if (server.start(port) < 0) {
    std::fprintf(stderr, "salesapp-devserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  printLine(QStringLiteral("salesapp-devserver listening on %1").arg(server.baseUrl()));
  printLine(QStringLiteral("fixtures: %1").arg(parser.value(fixturesOption)));

  int signal = 0;
  // The main thread sleeps here until SIGINT or SIGTERM arrives. The Qt event loop is never
  // started, so meanwhile only the server's own threads do any work.
  sigwait(&stopSignals, &signal);
  printLine(QStringLiteral("salesapp-devserver stopping"));
  // The server is stopped explicitly before main returns and the server and app objects are
  // destroyed.
  server.stop();
  return 0;
}
