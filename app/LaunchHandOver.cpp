#include "app/LaunchHandOver.h"

#include <QCoreApplication>
#include <QTextStream>

#include "platform/ApplicationDelegate.h"
#include "platform/Dispatch.h"
#include "platform/InstanceChannel.h"
#include "platform/Paths.h"

QCommandLineOption LaunchHandOver::openUrlOption() {
  return QCommandLineOption(
      QStringLiteral("open-url"),
      QStringLiteral("Open the application with this link, as another application would "
                     "(handed to the salesapp of this data folder when one runs)."),
      QStringLiteral("LINK"));
}

QCommandLineOption LaunchHandOver::pushOption() {
  return QCommandLineOption(
      QStringLiteral("push"),
      QStringLiteral("Deliver this push notification payload, a JSON object such as "
                     "{\"opentype\":\"1\"} (to the salesapp of this data folder when one "
                     "runs, otherwise to the launch)."),
      QStringLiteral("JSON"));
}

LaunchHandOver::LaunchHandOver(int argc, char *argv[], QCommandLineParser &parser,
                               const QCommandLineOption &homeOption) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  // The window system's own options (-platform ...) are unknown to the
  // parser, which reads the rest all the same; the program's own reading
  // reports what is wrong with the command line.
  parser.parse(arguments);

  QTextStream err(stderr);
  QString problem;
  for (const QString &link : parser.values(openUrlOption().names().constFirst())) {
    const std::optional<OutsideMessage> message = OutsideMessage::fromLink(link, &problem);
    if (!message) {
      err << "salesapp: --open-url wants a link such as salesapp://open?qlmmallopenapp: " << problem << "\n";
      exitCode_ = 2;
      return;
    }
    messages_.append(*message);
  }
  for (const QString &json : parser.values(pushOption().names().constFirst())) {
    const std::optional<OutsideMessage> message = OutsideMessage::fromPushJson(json.toUtf8(), &problem);
    if (!message) {
      err << "salesapp: --push wants a JSON object such as {\"opentype\":\"1\"}: " << problem << "\n";
      exitCode_ = 2;
      return;
    }
    messages_.append(*message);
  }
  if (messages_.isEmpty()) return;

  if (parser.isSet(homeOption)) Paths::setAppDataDirOverride(parser.value(homeOption));
  // The socket wants an application object; this one ends before the
  // program's own, and passing a link on needs no display.
  int coreArgc = 1;
  char *coreArgv[] = {argv[0], nullptr};
  QCoreApplication core(coreArgc, coreArgv);
  // The token of this launch lets the running one's window come forward.
  if (InstanceChannel::send(InstanceChannel::serverName(), messages_,
                            InstanceChannel::activationTokenFromEnvironment())) {
    QTextStream(stdout) << "salesapp: handed to the salesapp that runs on this data folder\n";
    exitCode_ = 0;
  }
}

QVariantMap LaunchHandOver::launchOptions() const {
  QVariantMap options;
  for (const OutsideMessage &message : messages_) {
    if (message.kind() == OutsideMessage::Kind::Push)
      options.insert(QLatin1String(OutsideMessage::kLaunchOptionsRemoteNotificationKey), message.payload());
  }
  return options;
}

void LaunchHandOver::deliverLinksAfterLaunch() const {
  for (const OutsideMessage &message : messages_) {
    if (message.kind() != OutsideMessage::Kind::Link) continue;
    Dispatch::async_main(nullptr, [message] {
      if (ApplicationDelegate *delegate = ApplicationDelegate::current()) message.deliverTo(*delegate);
    });
  }
}
