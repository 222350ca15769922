#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class ApplicationWindow;
class ChildTabBarController;

// The object every screen can reach: the window that hosts the progress
// overlay, the screen geometry and the flags through which the login, tools,
// mine, featured and share screens tell each other what happened. The flags
// live in memory only.
class AppDelegate : public QObject {
  Q_OBJECT
 public:
  // The one delegate of this process.
  static AppDelegate &shareMyApplication();

  // Geometry in points.
  static double sharePhoneWidth();
  static double sharePhoneHeight();
  static double sharePhoneBarHeight() { return 20.0; }
  static double sharePhoneContentHeight() { return sharePhoneHeight() - sharePhoneBarHeight() - 49.0; }

  ApplicationWindow *window() const;

  // The tab frame; nullptr while the guide pages are shown. Not owned.
  ChildTabBarController *tabBarVC() const;
  void setTabBarVC(ChildTabBarController *tabBar);

  // Builds the four-tab frame, makes it the window's root and selects tab 0.
  // The featured tab holds the search page before its start date.
  void initTabBar();

  bool isLogin() const { return isLogin_; }
  void setIsLogin(bool value) { isLogin_ = value; }
  bool isSeleat() const { return isSeleat_; }
  void setIsSeleat(bool value) { isSeleat_ = value; }
  qint64 selectInteger() const { return selectInteger_; }
  void setSelectInteger(qint64 value) { selectInteger_ = value; }
  bool isFailToLogin() const { return isFailToLogin_; }
  void setIsFailToLogin(bool value) { isFailToLogin_ = value; }
  bool isShare() const { return isShare_; }
  void setIsShare(bool value) { isShare_ = value; }

  // An alert "提示信息" with the text and the one button "确定".
  void showSimpleAlertView(const QString &text);

 private:
  AppDelegate() = default;

  QPointer<ChildTabBarController> tabBarVC_;
  bool isLogin_ = false;
  bool isSeleat_ = false;
  qint64 selectInteger_ = 0;
  bool isFailToLogin_ = false;
  bool isShare_ = false;
};
