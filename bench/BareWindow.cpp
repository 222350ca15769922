// The yardstick of the application's launch: a plain Qt window of the
// application's size that paints one line of CJK text in the application's
// font, reports its launch figures as the application does with --figures,
// saves itself as PNG and exits. scripts/measure-launch runs both.
#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "app/LaunchFigures.h"

namespace {

// The application's font (platform/ui/Font.h), named here so that this
// program links Qt alone.
constexpr const char *kFamily = "Noto Sans CJK SC";
constexpr int kTextPixels = 17;

class BareWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BareWindow(QSize size) {
    setWindowTitle(QStringLiteral("bare_window"));
    setFixedSize(size);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
  }

 signals:
  // Once, after the first paint (queued, so a receiver may grab() the window).
  void firstPainted();

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    QFont font{QString::fromLatin1(kFamily)};
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(kTextPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("商城 精选 我的 工具"));
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, this, &BareWindow::firstPainted);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A bare window to compare the application's launch with."));
  parser.addHelpOption();
  const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size in points."),
                                      QStringLiteral("WxH"), QStringLiteral("375x667"));
  const QCommandLineOption screenshotOption(
      QStringLiteral("screenshot"),
      QStringLiteral("Save the window as PNG after its first paint, then exit."), QStringLiteral("FILE"));
  const QCommandLineOption figuresOption(
      QStringLiteral("figures"),
      QStringLiteral("Print the time to the first painted frame and the resident memory after it."));
  parser.addOptions({sizeOption, screenshotOption, figuresOption});
  parser.process(app);

  const QStringList sides = parser.value(sizeOption).split(QLatin1Char('x'));
  const QSize size(sides.value(0).toInt(), sides.value(1).toInt());
  QTextStream err(stderr);
  if (sides.size() != 2 || size.isEmpty()) {
    err << "bare_window: --size wants WxH in points, e.g. 375x667\n";
    return 2;
  }

  BareWindow window(size);
  QTextStream out(stdout);
  const bool figures = parser.isSet(figuresOption);
  const QString file = parser.value(screenshotOption);
  QObject::connect(&window, &BareWindow::firstPainted, &app, [&] {
    if (figures) {
      out << "first frame painted " << LaunchFigures::processAgeMs() << " ms after the process started\n";
      out << "resident memory once settled: " << LaunchFigures::residentKb() << " kB, web engine helpers "
          << LaunchFigures::webEngineResidentKb() << " kB\n";
      out.flush();
    }
    if (file.isEmpty()) return;
    const bool saved = window.grab().save(file, "PNG");
    if (!saved) err << "bare_window: cannot write screenshot " << file << "\n";
    QApplication::exit(saved ? 0 : 1);
  });
  window.show();
  return QApplication::exec();
}

#include "BareWindow.moc"
