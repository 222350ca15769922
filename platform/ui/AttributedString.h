#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"

class QPainter;

// How a text that does not fit its box is broken into lines and cut.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Per paragraph: taken from the paragraph's first character.
struct ParagraphStyle {
  // Points added between two lines (none after the last one).
  double lineSpacing = 0;
  // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
  Qt::Alignment alignment = Qt::AlignLeft;

  bool operator==(const ParagraphStyle &) const = default;
};

// A picture inline with the text. It takes one character of the string
// (U+FFFC) and a box of its bounds on the line.
struct TextAttachment {
  // None: an empty box that only keeps its place on the line.
  Image image;
  // The box: its width advances the line; y lifts its bottom above the
  // baseline (negative: below). Empty: the picture's size, on the baseline.
  QRectF bounds;

  // The box as laid out (bounds, or the picture's size when they are empty).
  QRectF box() const;
  bool operator==(const TextAttachment &other) const;
};

// What a run of characters looks like. Unset values come from whoever shows
// the text (a label's font, colour and alignment).
struct TextAttributes {
  std::optional<QFont> font;
  std::optional<QColor> foregroundColor;
  bool strikethrough = false;
  bool underline = false;
  // Outline of the glyphs in percent of the font size: positive draws the
  // outline only, negative the outline over the filled glyphs.
  double strokeWidth = 0;
  // The foreground colour when unset.
  std::optional<QColor> strokeColor;
  std::optional<ParagraphStyle> paragraphStyle;
  std::optional<TextAttachment> attachment;

  bool operator==(const TextAttributes &) const = default;
};

// A text whose runs of characters carry their own attributes, built by
// appending. Neighbouring runs with equal attributes become one; every
// attachment stays a run of its own.
class AttributedString {
 public:
  struct Run {
    qsizetype start = 0;
    qsizetype length = 0;
    TextAttributes attributes;

    bool operator==(const Run &) const = default;
  };

  // The character an attachment takes in the string.
  static constexpr QChar kAttachmentCharacter = QChar(0xFFFC);

  AttributedString() = default;
  explicit AttributedString(const QString &text, const TextAttributes &attributes = {});
  // A string of one attachment character.
  static AttributedString withAttachment(const TextAttachment &attachment);

  void append(const QString &text, const TextAttributes &attributes = {});
  void append(const AttributedString &other);
  // One attachment character; `attributes` may add a paragraph style.
  void appendAttachment(const TextAttachment &attachment, TextAttributes attributes = {});

  const QString &string() const { return string_; }
  qsizetype length() const { return string_.size(); }
  bool isEmpty() const { return string_.isEmpty(); }
  const std::vector<Run> &runs() const { return runs_; }
  // The attributes of the character at `index` (none out of range).
  TextAttributes attributesAt(qsizetype index) const;
  // The characters from `start`, with their attributes.
  AttributedString substring(qsizetype start, qsizetype length) const;

  // The box the text takes wrapped to size's width (0: unbounded), with
  // whole lines up to size's height (0: unbounded). Unset attributes are a
  // 12-point system font.
  QRectF boundingRectWithSize(const QSizeF &size) const;
  // Draws the text from the top of the rectangle, wrapped to its width,
  // the lines that fit its height. Unset attributes: 12-point system font, black.
  void drawInRect(QPainter &painter, const QRectF &rect) const;

  bool operator==(const AttributedString &) const = default;

 private:
  QString string_;
  std::vector<Run> runs_;
};

// An attributed string laid out line by line from the top in a width; kept to
// measure and draw the same text again (labels keep one per width).
class AttributedTextLayout {
 public:
  struct Options {
    // 0: unbounded, one line per paragraph.
    double width = 0;
    // 0: as many lines as the text needs.
    int numberOfLines = 0;
    // With one line: the paragraphs joined by spaces on one unwrapped line,
    // as a one-line label shows them; else the first wrapped line.
    bool singleLineUnwrapped = true;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    // For what the string leaves unset.
    QFont font;
    QColor textColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  AttributedTextLayout(const AttributedString &text, const Options &options);
  ~AttributedTextLayout();
  AttributedTextLayout(AttributedTextLayout &&) noexcept;
  AttributedTextLayout &operator=(AttributedTextLayout &&) noexcept;

  // The widest line by the height of all lines.
  QSizeF size() const;
  int lineCount() const;
  // Where the line's text lies, from the layout's top-left.
  QRectF lineRect(int line) const;
  // The characters shown on the line, without the spaces at its ends.
  QString lineText(int line) const;
  QStringList lineTexts() const;
  // Height of the first `lines` lines with the spacing between them.
  double heightOfLines(int lines) const;
  // How many whole lines (at least one) fit a height.
  int linesFitting(double height) const;
  // True when the text did not fit the lines allowed and was cut.
  bool isTruncated() const;

  // Draws the first `lines` lines (all when negative) with the layout's
  // top-left at `origin`.
  void draw(QPainter &painter, const QPointF &origin, int lines = -1) const;

 private:
  struct Data;
  std::unique_ptr<Data> d_;
};
