#pragma once

#include <QSize>
#include <QWidget>

// The application's one window, the size of a portrait phone screen in points.
// It is also the key window: overlays and alerts are put on it.
class ApplicationWindow : public QWidget {
  Q_OBJECT
 public:
  // The window of this process, made on first use.
  static ApplicationWindow &shared();
  static ApplicationWindow &keyWindow() { return shared(); }

  // Screen size in points (375 x 667 unless set); the window follows it.
  static QSize screenSize();
  static void setScreenSize(QSize size);

 private:
  ApplicationWindow();
};
