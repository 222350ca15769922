#include "shell/NdUncaughtExceptionHandler.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <QSaveFile>
#include <QSysInfo>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "protocol/bussineDataService.h"
#include "tools/IgnoreException.h"

namespace {

const QString kNull = QStringLiteral("(null)");

QString demangled(const char *name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    &std::free);
  return QString::fromLatin1(status == 0 && plain ? plain.get() : name);
}

struct Described {
  QString name = kNull;
  QString reason = kNull;
};

Described describe(std::exception_ptr exception) {
  Described described;
  if (!exception) return described;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception &e) {
    described.name = demangled(typeid(e).name());
    // Free text that may quote a customer's number or identity, or hold a line break.
    described.reason = Log::serverText(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    if (const std::type_info *type = abi::__cxa_current_exception_type())
      described.name = demangled(type->name());
  }
  return described;
}

// A C++ exception carries no call stack: this is the stack where it was caught.
QString callStackSymbols() {
  void *frames[64];
  const int count = backtrace(frames, 64);
  std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  if (!symbols) return kNull;
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QString::fromLocal8Bit(symbols.get()[i]);
  return lines.join(QLatin1Char('\n'));
}

QString targetClassName() {
  HttpBackDelegate *target = bussineDataService::sharedDataService().target();
  return target ? demangled(typeid(*target).name()) : kNull;
}

// The last reply's body, with its secrets and the customer's identity masked:
// the report goes to the console and into a file another page may upload.
QString lastReply() {
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  if (!body.isValid() || body.isNull()) return kNull;
  return Log::serverText(body);
}

QString systemVersion() {
  bool ok = false;
  const double version = QSysInfo::productVersion().toDouble(&ok);
  return QString::asprintf("%f", ok ? version : 0.0);
}

}  // namespace

void NdUncaughtExceptionHandler::setDefaultHandler() { UncaughtExceptions::setHandler(handleException); }

UncaughtExceptions::Handler NdUncaughtExceptionHandler::getHandler() { return UncaughtExceptions::handler(); }

QString NdUncaughtExceptionHandler::applicationDocumentsDirectory() { return Paths::documentsDir(); }

QString NdUncaughtExceptionHandler::reportFor(std::exception_ptr exception) {
  const Described described = describe(exception);
  const QString version = AppInfo::buildVersion();
  return QStringLiteral(
             "=============异常崩溃报告=============\nname:\n%1\nreason:\n%2\ncallStackSymbols:\n%3\n"
             "bus.Targat:%4\nbus.rsp:%5\nVersion:%6\n,Praxmoor版本:%7\n,from:Appstore")
      .arg(described.name, described.reason, callStackSymbols(), targetClassName(), lastReply(),
           systemVersion(), version.isEmpty() ? kNull : version);
}

void NdUncaughtExceptionHandler::handleException(std::exception_ptr exception) {
  const QString report = reportFor(exception);
  Log::info(report);
  const QString path = Paths::inDocuments(QStringLiteral("Exception.txt"));
  Log::info(QStringLiteral("path==%1").arg(path));
  // Written whole or not at all; a failure to write is not reported further.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(report.toUtf8());
    file.commit();
  }
  IgnoreException::ignoreExceptionHandler(exception);
}
