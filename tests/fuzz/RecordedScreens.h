#pragma once

// The application delegate as the link and push fuzz targets drive it: a
// headless application, a data folder of its own, a tab frame of plain
// screens, and the screens that links and pushes open recorded through the
// screen registry instead of made, so that no page (and no web engine) is
// built and nothing stays on the navigation stacks between inputs. Every line
// written meanwhile is kept, for the targets to check.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/ProDuctShareManager.h"
#include "shell/ScreenRegistry.h"
#include "tests/fuzz/OutsideInputs.h"

#if defined(__SANITIZE_ADDRESS__)
#define RECORDED_SCREENS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECORDED_SCREENS_LEAK_CHECK 1
#endif
#endif
#ifdef RECORDED_SCREENS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace RecordedScreens {

struct Opened {
  QString name;
  QVariantMap arguments;
};

// The screens a link or a notification can open.
inline const QStringList kScreens = {"ContractVC",  "ProductShareVC", "FansVC",
                                     "ZorvikLogin", "NewOldChooseVC", "MessageCenterVC"};

[[noreturn]] inline void fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

inline QList<Opened> &opened() {
  static QList<Opened> list;
  return list;
}

inline ChildTabBarController *&tabFrame() {
  static ChildTabBarController *tabs = nullptr;
  return tabs;
}

inline AppDelegate &app() { return AppDelegate::shareMyApplication(); }

inline QMutex &linesLock() {
  static QMutex lock;
  return lock;
}

inline QStringList &keptLines() {
  static QStringList kept;
  return kept;
}

inline void keepLine(const QString &line) {
  const QMutexLocker locker(&linesLock());
  keptLines().append(line);
}

// The lines written since the last call.
inline QStringList takeLines() {
  const QMutexLocker locker(&linesLock());
  QStringList taken;
  taken.swap(keptLines());
  return taken;
}

// Names every line that shows a half it must hide (hiddenOn(line) says
// which halves); whether there was one. The input fails once every line that
// shows one is named.
template <class HiddenOn>
bool namesPlantedMarkers(const QStringList &written, const HiddenOn &hiddenOn) {
  bool shown = false;
  for (const QString &line : written) {
    const OutsideInputs::MarkerPieces hidden = hiddenOn(line);
    if (hidden.none() || (OutsideInputs::markerPieces(line) & hidden).none()) continue;
    std::fprintf(stderr, "a planted marker reached the log: %s\n", qPrintable(line));
    shown = true;
  }
  return shown;
}

inline bool namesPlantedMarkers(const QStringList &written, const OutsideInputs::MarkerPieces &hidden) {
  return namesPlantedMarkers(written, [&hidden](const QString &) { return hidden; });
}

// The keys planted as hidden ones are hidden, and those repeated as keys no
// list names are not.
inline void expectPlantedKeysAsListed() {
  for (const char *key : OutsideInputs::kPlantedKeys) {
    if (!Log::isSecretKey(QString::fromLatin1(key))) fail("a planted key is not a hidden one");
  }
  for (const char *key : OutsideInputs::kRepeatKeys) {
    if (Log::isSecretKey(QString::fromLatin1(key))) fail("a repeat key is a hidden one");
  }
}

// The screens of kScreens recorded instead of made (again, after a target
// put the real ones in place for a moment).
inline void registerRecorders() {
  for (const QString &screen : kScreens) {
    ScreenRegistry::registerScreen(screen, [screen](const QVariantMap &arguments) -> ViewController * {
      opened().append({screen, arguments});
      return nullptr;
    });
  }
}

// Once, from LLVMFuzzerInitialize.
inline void setUp(const char *programName) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Behind the application's own handler, which masks Qt's messages first.
  qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext &, const QString &message) { keepLine(message); });
  static QTemporaryDir home;
  qputenv("SALESAPP_HOME", home.path().toUtf8());
  static int argc = 1;
  static QByteArray name(programName);
  static char *argv[] = {name.data(), nullptr};
  // Left standing at exit, as main()'s application is gone before the
  // statics: destroyed among them, its last warnings would reach a log whose
  // own statics are gone.
  static Application *application = new Application(argc, argv);
  Q_UNUSED(application);
  // Kept instead of printed: the fuzzer's own output is what counts.
  Log::setSink(keepLine);
  // Timers wait for the clock to be moved, which no input does.
  Clock::setVirtual(true);
  Keychain::useMemoryStore(true);
  registerRecorders();
  ApplicationDelegate::setCurrent(&app());

  // Qt keeps the fonts the views load for the life of the thread, where the
  // leak checker does not find them: loaded here, on every tab, before any
  // input, they are no input's leak.
#ifdef RECORDED_SCREENS_LEAK_CHECK
  __lsan_disable();
#endif
  auto *tabs = new ChildTabBarController();
  QList<ViewController *> stacks;
  for (int i = 0; i < 4; ++i) stacks << new ChildNavigationController(new ViewController());
  tabs->setViewControllers(stacks);
  ViewController::setRootViewController(tabs);
  for (int i = 0; i < 4; ++i) tabs->setSelectedIndex(i);
  tabFrame() = tabs;
#ifdef RECORDED_SCREENS_LEAK_CHECK
  __lsan_enable();
#endif
}

// Before each input: the delegate's flags and the share holder as at launch,
// the first tab selected, and the tab frame known to the delegate or not.
inline void reset(bool withTabFrame) {
  opened().clear();
  OutsideServiceLog::clear();
  AppDelegate &delegate = app();
  delegate.setIsShare(false);
  delegate.setIsFailToLogin(false);
  delegate.setIsSeleat(false);
  ProDuctShareManager::shareInstance().setProductShareDta({});
  ProDuctShareManager::shareInstance().setAuthKey(QString());
  ChildTabBarController *tabs = tabFrame();
  tabs->setSelectedIndex(0);
  for (ViewController *stack : tabs->viewControllers()) {
    if (auto *nav = qobject_cast<NavigationController *>(stack)) nav->setNavigationBarHidden(false);
  }
  delegate.setTabBarVC(withTabFrame ? tabs : nullptr);
}

// What the handling queued for the event loop, and the objects it let go.
inline void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace RecordedScreens
