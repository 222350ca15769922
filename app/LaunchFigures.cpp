#include "app/LaunchFigures.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QStringList>

namespace {

// The fields of /proc/<pid>/stat after the command name (which may hold
// spaces): field 3 of the file is index 0 here.
QStringList statFields(const QString &pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLatin1(stat.readAll());
  return text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
}

qint64 residentKbOf(const QString &pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return 0;
}

// Every process below `root`: each process's parent read once, then the
// tree walked down from the root.
QStringList descendantsOf(const QString &root) {
  QMultiHash<QString, QString> children;
  for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    pid.toInt(&numeric);
    if (numeric) children.insert(statFields(pid).value(1), pid);
  }
  QStringList found;
  QStringList parents{root};
  while (!parents.isEmpty()) {
    const QList<QString> below = children.values(parents.takeFirst());
    found << below;
    parents << below;
  }
  return found;
}

}  // namespace

namespace LaunchFigures {

qint64 processAgeMs() {
  const QStringList fields = statFields(QStringLiteral("self"));
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (fields.size() < 20 || !uptime.open(QIODevice::ReadOnly)) return -1;
  const double startTicks = fields.value(19).toDouble();  // field 22: start time in clock ticks after boot
  const double upSeconds = QString::fromLatin1(uptime.readAll()).split(QLatin1Char(' ')).value(0).toDouble();
  return qint64((upSeconds - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0);
}

qint64 residentKb() { return residentKbOf(QStringLiteral("self")); }

qint64 webEngineResidentKb() {
  qint64 sum = 0;
  for (const QString &pid : descendantsOf(QString::number(getpid()))) sum += residentKbOf(pid);
  return sum;
}

}  // namespace LaunchFigures
