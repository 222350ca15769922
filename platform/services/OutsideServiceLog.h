#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// What the application asked of the outside services' stand-ins, in order,
// across all of them. Kept in memory for tests, only while recording is on
// (off unless switched on: outside input would otherwise pile up for the
// life of the process), and never written to the console: the arguments
// include service keys.
class OutsideServiceLog {
 public:
  struct Call {
    QString service;    // "push", "share", "chatapp", "notifications", "location", "geocoder"
    QString operation;  // the operation's name, as the service interface spells it
    QVariantList arguments;
  };

  static void record(const QString &service, const QString &operation, const QVariantList &arguments = {});
  static QList<Call> calls();
  // "service.operation" of every call, in order.
  static QStringList names();
  static void clear();

  // Whether calls are kept; the stand-ins keep what they were handed only
  // while it is on, too.
  static void setRecording(bool recording);
  static bool isRecording();
};
