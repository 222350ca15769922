#include "platform/ui/ApplicationWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ScreenMetrics.h"
#include "platform/ui/StatusBar.h"

namespace {
// Larger values are typos, not phones.
constexpr int kMaxSide = 4096;

ApplicationWindow *&sharedWindow() {
  static ApplicationWindow *window = nullptr;
  return window;
}
}  // namespace

ApplicationWindow::ApplicationWindow() : layout_(new QVBoxLayout(this)), statusBar_(new StatusBar(this)) {
  setWindowTitle(QStringLiteral("salesapp"));
  // Portrait phone: the screen never changes size.
  setFixedSize(screenSize());
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  setAutoFillBackground(true);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  statusBar_->setGeometry(0, 0, width(), static_cast<int>(StatusBar::kHeight));
}

ApplicationWindow &ApplicationWindow::shared() {
  // Lives as long as the process; Qt tears it down with the application.
  if (sharedWindow() == nullptr) sharedWindow() = new ApplicationWindow();
  return *sharedWindow();
}

QSize ApplicationWindow::screenSize() { return ScreenMetrics::size().toSize(); }

void ApplicationWindow::setScreenSize(QSize size) {
  ScreenMetrics::setSize(QSizeF(size));
  if (sharedWindow() != nullptr) sharedWindow()->setFixedSize(size);
}

std::optional<QSize> ApplicationWindow::parseSize(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  const int width = match.captured(1).toInt();
  const int height = match.captured(2).toInt();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  return QSize(width, height);
}

void ApplicationWindow::setContent(QWidget *content) {
  if (content_ == content) return;
  delete content_;
  content_ = content;
  if (content_) layout_->addWidget(content_);
  // The status bar stays over every screen.
  statusBar_->raise();
}

QWidget *ApplicationWindow::takeContent() {
  QWidget *content = content_;
  if (content != nullptr) {
    layout_->removeWidget(content);
    content->hide();
    content->setParent(nullptr);
  }
  content_ = nullptr;
  return content;
}

bool ApplicationWindow::saveScreenshot(const QString &filePath) {
  const QFileInfo file(filePath);
  if (!QDir().mkpath(file.absolutePath())) return false;
  return grab().save(file.absoluteFilePath(), "PNG");
}

void ApplicationWindow::afterFirstPaint(QObject *context, std::function<void()> work) {
  if (painted_) {
    work();
    return;
  }
  connect(this, &ApplicationWindow::firstPainted, context, std::move(work), Qt::SingleShotConnection);
}

void ApplicationWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  statusBar_->setGeometry(0, 0, width(), static_cast<int>(StatusBar::kHeight));
}

void ApplicationWindow::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  QTimer::singleShot(0, this, &ApplicationWindow::firstPainted);
}
