// Marked-up text through the markup parser, in two calls on one parser (the
// input cut at its first NUL), since the style and the pictures carry over
// from one call to the next. The result is then laid out and drawn as a
// label draws it. Nothing may crash, hang, leak or read past a buffer.
//
// The parser promises text without its tags, runs that cover the text end to
// end, and one picture entry per picture box, at the box's place.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QVariantMap>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tools/MarkupParser.h"

namespace {

[[noreturn]] void broken(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void checkResult(const AttributedString &text, const QVariantList &newImages) {
  // Every "<" opens a tag, and a tag never reaches the text.
  if (text.string().contains(QLatin1Char('<'))) broken("a tag's \"<\" is left in the text");
  qsizetype end = 0;
  qsizetype boxes = 0;
  for (const AttributedString::Run &run : text.runs()) {
    if (run.start != end || run.length <= 0) broken("the runs do not cover the text end to end");
    end += run.length;
    if (run.attributes.attachment) {
      if (run.length != 1 || text.string()[run.start] != AttributedString::kAttachmentCharacter) {
        broken("a picture box is not one attachment character");
      }
      ++boxes;
    }
  }
  if (end != text.length()) broken("the runs do not cover the text end to end");
  if (boxes != newImages.size()) broken("the pictures listed are not the boxes in the text");
  for (const QVariant &entry : newImages) {
    const qsizetype location = entry.toMap().value(QStringLiteral("location")).toLongLong();
    if (location < 0 || location >= text.length() || !text.attributesAt(location).attachment) {
      broken("a picture's location is not its box");
    }
  }
}

AttributedString parseChecked(MarkupParser &parser, const QString &markup) {
  const qsizetype before = parser.images().size();
  const AttributedString text = parser.attrStringFromMarkup(markup);
  const QVariantList images = parser.images();
  if (images.size() < before) broken("the pictures of an earlier call are gone");
  checkResult(text, images.mid(before));
  return text;
}

}  // namespace

// Fontconfig's caches of the fallback fonts looked up for random text stay
// unfreed to the end of the process (Qt never finishes fontconfig), and the
// leak checker finds no pointer to them it can follow: they are fontconfig's.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "markup_fuzz";
  static char *argv[] = {name, nullptr};
  // Kept to the end of the process: destroyed among the statics, it would drop
  // the font caches' thread storage before the caches and leave them unfreed.
  static QGuiApplication *application = new QGuiApplication(argc, argv);
  (void)application;
  // Random text meets scripts the font has no shaping for; each would be a warning.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const qsizetype cut = input.indexOf('\0');
  MarkupParser parser;
  AttributedString text = parseChecked(parser, QString::fromUtf8(cut < 0 ? input : input.first(cut)));
  if (cut >= 0) text.append(parseChecked(parser, QString::fromUtf8(input.sliced(cut + 1))));

  // As a label shows it: measured in its width, drawn from the top.
  const QRectF bounds(0, 0, 300, 120);
  text.boundingRectWithSize(bounds.size());
  QImage canvas(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  text.drawInRect(painter, bounds);
  return 0;
}
