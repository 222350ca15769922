#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The application's one window: a portrait phone screen of a fixed size in
// points. Screens are placed into it with setContent().
class PhoneWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kDefaultSize{375, 667};

  explicit PhoneWindow(QSize size = kDefaultSize, QWidget *parent = nullptr);

  // Shows `content` filling the window; the window owns it. The previous
  // content is deleted. Passing nullptr leaves the window empty.
  void setContent(QWidget *content);
  QWidget *content() const { return content_; }

  // Renders the window and writes it as PNG, creating missing folders.
  bool saveScreenshot(const QString &filePath);

  // "375x667" -> QSize(375, 667); nothing for malformed or empty sizes.
  static std::optional<QSize> parseSize(const QString &text);

 signals:
  // Emitted once, after the window has been painted for the first time (queued, so
  // a receiver may grab() the window).
  void firstPainted();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVBoxLayout *layout_;
  QPointer<QWidget> content_;
  bool painted_ = false;
};
