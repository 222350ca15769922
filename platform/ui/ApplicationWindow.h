#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class StatusBar;

// The application's one window, a portrait phone screen of a fixed size in
// points. It is also the key window: overlays and alerts are put on it.
// The screen shown in it is set with setContent().
class ApplicationWindow : public QWidget {
  Q_OBJECT
 public:
  // The window of this process, made on first use.
  static ApplicationWindow &shared();
  static ApplicationWindow &keyWindow() { return shared(); }

  // Screen size in points (375 x 667 unless set); the window follows it.
  static QSize screenSize();
  static void setScreenSize(QSize size);

  // "375x667" -> QSize(375, 667); nothing for malformed or empty sizes.
  static std::optional<QSize> parseSize(const QString &text);

  // Shows `content` filling the window; the window owns it. The previous
  // content is deleted. nullptr leaves the window empty.
  void setContent(QWidget *content);
  QWidget *content() const { return content_; }
  // Hands the content back without deleting it; the window is left empty.
  QWidget *takeContent();

  // The status bar over the top of the window; hidden until shown.
  StatusBar *statusBar() const { return statusBar_; }

  // Renders the window and writes it as PNG, creating missing folders.
  bool saveScreenshot(const QString &filePath);

  // Runs `work` once the window has painted its first frame: at once when it
  // has, otherwise right after that paint, while `context` lives. For what a
  // launch need not do before the first frame shows.
  void afterFirstPaint(QObject *context, std::function<void()> work);

 signals:
  // Once, after the first paint (queued, so a receiver may grab() the window).
  void firstPainted();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  ApplicationWindow();

  QVBoxLayout *layout_;
  QPointer<QWidget> content_;
  StatusBar *statusBar_;
  bool painted_ = false;
};
