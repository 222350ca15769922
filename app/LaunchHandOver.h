#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QVariantMap>
#include <optional>

#include "platform/OutsideMessage.h"

// The links and push payloads a command line brings (--open-url, as the
// desktop's link handler passes links, and --push). When a salesapp of the
// same user and data folder runs, they go to it and this process ends;
// otherwise this process launches and takes them itself.
class LaunchHandOver {
 public:
  static QCommandLineOption openUrlOption();
  static QCommandLineOption pushOption();

  // Reads the command line before the application object exists, with the
  // program's parser (which knows every option) and its data-folder option,
  // and hands the messages over when a salesapp answers.
  LaunchHandOver(int argc, char *argv[], QCommandLineParser &parser, const QCommandLineOption &homeOption);

  // Set when this process is done: 0 when the messages went to the running
  // salesapp, 2 when a link or payload was refused (said on stderr).
  std::optional<int> exitCode() const { return exitCode_; }

  // A payload that starts the application reaches only the launch: the push
  // service takes it from the launch options.
  QVariantMap launchOptions() const;
  // Queues the links for the delegate; called just before the launch, they
  // arrive once it has returned and the first screen stands.
  void deliverLinksAfterLaunch() const;

 private:
  std::optional<int> exitCode_;
  QList<OutsideMessage> messages_;
};
