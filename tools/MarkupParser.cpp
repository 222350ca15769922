/*
 * Converts tagged text into an AttributedString in one pass. attrStringFromMarkup splits the input
 * into chunks of text followed by a tag, and appends each text run with the styles held in the
 * parser's fields. Font tags go to applyFontTag, which updates those fields. Img tags go to
 * appendPicture, which records the picture in images_ and appends a sized placeholder. Because the
 * style fields persist, the order of tags decides each run's look, and the last style carries into
 * the next call.
 */
#include "tools/MarkupParser.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>

#include "platform/ui/Font.h"

namespace {

// Every match of a case-sensitive pattern over a tag, in order.
QStringList markupMatches(const QString &pattern, const QString &tag) {
  // Compiled patterns are cached by their text for the life of the program, so each fixed pattern
  // below compiles once. Thanks to the lookbehinds, captured(0) is just the attribute value.
  static QHash<QString, QRegularExpression> compiled;
  auto found = compiled.find(pattern);
  if (found == compiled.end()) found = compiled.insert(pattern, QRegularExpression(pattern));
  QStringList values;
  for (auto it = found->globalMatch(tag); it.hasNext();) values.append(it.next().captured(0));
  return values;
}

// The leading whole number of a value, as the phone reads one; 0 for a value
// that starts with no number.
int markupInteger(const QString &value) {
  // Takes optional spaces, a sign and digits from the start. So "20px" gives 20, " -5" gives -5
  // and "px20" gives 0. A digit run too large for int fails toInt and also gives 0.
  static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
  const QRegularExpressionMatch match = leading.match(value);
  if (!match.hasMatch()) return 0;
  bool ok = false;
  const int number = match.captured(0).trimmed().toInt(&ok);
  return ok ? number : 0;
}

}  // namespace

MarkupParser::MarkupParser() : font_(QStringLiteral("ArialMT")), color_(Qt::black), strokeColor_(Qt::white) {}

std::optional<QColor> MarkupParser::namedColor(const QString &name) {
  // The platform's named colours, by the names a tag gives.
  static const QHash<QString, QColor> colors = {
      {QStringLiteral("black"), QColor::fromRgbF(0, 0, 0)},
      {QStringLiteral("darkGray"), QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3)},
      {QStringLiteral("lightGray"), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3)},
      {QStringLiteral("white"), QColor::fromRgbF(1, 1, 1)},
      {QStringLiteral("gray"), QColor::fromRgbF(0.5, 0.5, 0.5)},
      {QStringLiteral("red"), QColor::fromRgbF(1, 0, 0)},
      {QStringLiteral("green"), QColor::fromRgbF(0, 1, 0)},
      {QStringLiteral("blue"), QColor::fromRgbF(0, 0, 1)},
      {QStringLiteral("cyan"), QColor::fromRgbF(0, 1, 1)},
      {QStringLiteral("yellow"), QColor::fromRgbF(1, 1, 0)},
      {QStringLiteral("magenta"), QColor::fromRgbF(1, 0, 1)},
      {QStringLiteral("orange"), QColor::fromRgbF(1, 0.5, 0)},
      {QStringLiteral("purple"), QColor::fromRgbF(0.5, 0, 0.5)},
      {QStringLiteral("brown"), QColor::fromRgbF(0.6, 0.4, 0.2)},
      {QStringLiteral("clear"), QColor::fromRgbF(0, 0, 0, 0)},
  };
  const auto found = colors.constFind(name);
  if (found == colors.constEnd()) return std::nullopt;
  return *found;
}

TextAttributes MarkupParser::currentAttributes() const {
  TextAttributes attributes;
  attributes.foregroundColor = color_;
  attributes.font = Font::fontWithName(font_, kFontSize);
  attributes.strokeColor = strokeColor_;
  attributes.strokeWidth = strokeWidth_;
  return attributes;
}

AttributedString MarkupParser::attrStringFromMarkup(const QString &markup) {
  // Some text, then one tag or the end.
  static const QRegularExpression chunks(
      QStringLiteral("(.*?)(<[^>]+>|\\z)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  AttributedString result;
  // Each match is lazy text up to the nearest tag or the end of input. For example, "ab<font
  // color=\"red\">cd" gives "ab<font color=\"red\">" and then "cd". An empty chunk splits to one
  // empty piece and adds nothing.
  for (auto it = chunks.globalMatch(markup); it.hasNext();) {
    const QString chunk = it.next().captured(0);
    // Splitting on '<' leaves the text in the first piece and the tag body, without its '<', in
    // the second, such as "font color=\"red\">".
    const QStringList pieces = chunk.split(QLatin1Char('<'));
    // The text is styled with what was in force before this chunk's tag, because the tag is
    // applied only afterwards.
    if (!pieces.first().isEmpty()) result.append(pieces.first(), currentAttributes());
    if (pieces.size() < 2) continue;
    const QString &tag = pieces[1];
    // Tag names are matched by case-sensitive prefix, so closing tags such as "/font" and any
    // other tag pass without effect.
    if (tag.startsWith(QLatin1String("font"))) {
      applyFontTag(tag);
    } else if (tag.startsWith(QLatin1String("img"))) {
      appendPicture(tag, result);
    }
  }
  return result;
}

void MarkupParser::applyFontTag(const QString &tag) {
  // Matches are applied in order, so a repeated attribute leaves its last usable value. "none"
  // turns the outline off but keeps its colour, a known name turns it on, and an unknown name
  // changes nothing.
  for (const QString &value : markupMatches(QStringLiteral("(?<=strokeColor=\")\\w+"), tag)) {
    if (value == QLatin1String("none")) {
      strokeWidth_ = 0;
    } else if (const std::optional<QColor> named = namedColor(value)) {
      strokeWidth_ = float(kOutlineWidth);
      strokeColor_ = *named;
    }
  }
  // Being case-sensitive, "color=\"" does not also match the tail of strokeColor="…".
  for (const QString &value : markupMatches(QStringLiteral("(?<=color=\")\\w+"), tag)) {
    if (const std::optional<QColor> named = namedColor(value)) color_ = *named;
  }
  // The face takes every character up to the closing quote, so names with spaces or hyphens pass
  // whole.
  for (const QString &value : markupMatches(QStringLiteral("(?<=face=\")[^\"]+"), tag)) font_ = value;
}

void MarkupParser::appendPicture(const QString &tag, AttributedString &result) {
  // A missing width or height stays 0. A negative one is kept in the record but clamped to 0 for
  // the box.
  int width = 0;
  int height = 0;
  QString fileName;
  for (const QString &value : markupMatches(QStringLiteral("(?<=width=\")[^\"]+"), tag)) {
    width = markupInteger(value);
  }
  for (const QString &value : markupMatches(QStringLiteral("(?<=height=\")[^\"]+"), tag)) {
    height = markupInteger(value);
  }
  for (const QString &value : markupMatches(QStringLiteral("(?<=src=\")[^\"]+"), tag)) fileName = value;
  // The location is the result's length before the attachment goes in, which is the placeholder's
  // own index.
  images_.append(QVariantMap{{QStringLiteral("width"), width},
                             {QStringLiteral("height"), height},
                             {QStringLiteral("fileName"), fileName},
                             {QStringLiteral("location"), int(result.length())}});
  // An empty box of the picture's size standing on the baseline; whoever
  // reads `images` draws the picture there.
  TextAttachment box;
  box.bounds = QRectF(0, 0, std::max(0, width), std::max(0, height));
  result.appendAttachment(box);
}
