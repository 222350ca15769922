#include "platform/ui/AttributedString.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace {

constexpr int kAttachmentObject = QTextFormat::UserObject + 1;
constexpr int kAttachmentIndex = QTextFormat::UserProperty + 1;
// Line width for unbounded layouts; lines are placed by hand, so it never
// shows.
constexpr double kUnbounded = 1e6;
constexpr QChar kEllipsis(0x2026);

// The document's own layout does nothing: lines are laid out by hand on its
// blocks. It is there for the inline boxes, which the text engine sizes and
// draws through the document's layout.
class InlineBoxLayout final : public QAbstractTextDocumentLayout {
 public:
  InlineBoxLayout(QTextDocument *document, const std::vector<TextAttachment> *attachments)
      : QAbstractTextDocumentLayout(document), attachments_(attachments) {}

  void draw(QPainter *, const PaintContext &) override {}
  int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return {}; }
  QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
  QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

 protected:
  void documentChanged(int, int, int) override {}

  void resizeInlineObject(QTextInlineObject item, int, const QTextFormat &format) override {
    const QRectF box = boxFor(format);
    item.setWidth(box.width());
    item.setAscent(std::max(0.0, box.y() + box.height()));
    item.setDescent(std::max(0.0, -box.y()));
  }

  void positionInlineObject(QTextInlineObject, int, const QTextFormat &) override {}

  void drawInlineObject(QPainter *painter, const QRectF &rect, QTextInlineObject item, int,
                        const QTextFormat &format) override {
    const TextAttachment *attachment = attachmentFor(format);
    if (attachment == nullptr || attachment->image.isNull()) return;
    const QRectF box = attachment->box();
    const double baseline = rect.top() + item.ascent();
    attachment->image.draw(*painter, QRectF(rect.left() + box.x(), baseline - box.y() - box.height(),
                                            box.width(), box.height()));
  }

 private:
  const TextAttachment *attachmentFor(const QTextFormat &format) const {
    if (format.objectType() != kAttachmentObject) return nullptr;
    const int index = format.intProperty(kAttachmentIndex);
    if (index < 0 || static_cast<size_t>(index) >= attachments_->size()) return nullptr;
    return &(*attachments_)[static_cast<size_t>(index)];
  }
  QRectF boxFor(const QTextFormat &format) const {
    const TextAttachment *attachment = attachmentFor(format);
    return attachment != nullptr ? attachment->box() : QRectF();
  }

  const std::vector<TextAttachment> *attachments_;
};

QTextCharFormat charFormat(const TextAttributes &attributes, const AttributedTextLayout::Options &options) {
  QTextCharFormat format;
  const QFont font = attributes.font.value_or(options.font);
  format.setFont(font);
  const QColor color = attributes.foregroundColor.value_or(options.textColor);
  format.setForeground(color);
  format.setFontStrikeOut(attributes.strikethrough);
  format.setFontUnderline(attributes.underline);
  if (attributes.strokeWidth != 0) {
    const double width = Font::pointSize(font) * std::abs(attributes.strokeWidth) / 100;
    format.setTextOutline(QPen(attributes.strokeColor.value_or(color), width));
    // The glyphs are filled with the foreground; a positive width leaves them hollow.
    if (attributes.strokeWidth > 0) format.setForeground(QColor(Qt::transparent));
  }
  return format;
}

double alignmentFactor(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return 0.5;
  if (alignment & Qt::AlignRight) return 1;
  return 0;
}

}  // namespace

// --- TextAttachment ---------------------------------------------------------

QRectF TextAttachment::box() const {
  if (!bounds.isEmpty()) return bounds;
  return QRectF(QPointF(0, 0), image.size());
}

bool TextAttachment::operator==(const TextAttachment &other) const {
  return bounds == other.bounds && image.bitmap().cacheKey() == other.image.bitmap().cacheKey() &&
         image.scale() == other.image.scale();
}

// --- AttributedString -------------------------------------------------------

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes) {
  append(text, attributes);
}

AttributedString AttributedString::withAttachment(const TextAttachment &attachment) {
  AttributedString string;
  string.appendAttachment(attachment);
  return string;
}

void AttributedString::append(const QString &text, const TextAttributes &attributes) {
  if (text.isEmpty()) return;
  const bool joins = !runs_.empty() && !attributes.attachment && !runs_.back().attributes.attachment &&
                     runs_.back().attributes == attributes;
  if (joins) {
    runs_.back().length += text.size();
  } else {
    runs_.push_back(Run{string_.size(), text.size(), attributes});
  }
  string_ += text;
}

void AttributedString::append(const AttributedString &other) {
  for (const Run &run : other.runs_) append(other.string_.mid(run.start, run.length), run.attributes);
}

void AttributedString::appendAttachment(const TextAttachment &attachment, TextAttributes attributes) {
  attributes.attachment = attachment;
  append(QString(kAttachmentCharacter), attributes);
}

TextAttributes AttributedString::attributesAt(qsizetype index) const {
  const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                    [](qsizetype at, const Run &r) { return at < r.start; });
  if (index < 0 || index >= length() || run == runs_.begin()) return {};
  return std::prev(run)->attributes;
}

AttributedString AttributedString::substring(qsizetype start, qsizetype length) const {
  start = std::clamp<qsizetype>(start, 0, this->length());
  const qsizetype end = std::clamp<qsizetype>(start + length, start, this->length());
  AttributedString part;
  for (const Run &run : runs_) {
    const qsizetype from = std::max(start, run.start);
    const qsizetype to = std::min(end, run.start + run.length);
    if (from < to) part.append(string_.mid(from, to - from), run.attributes);
  }
  return part;
}

QRectF AttributedString::boundingRectWithSize(const QSizeF &size) const {
  AttributedTextLayout::Options options;
  options.width = std::max(0.0, size.width());
  options.font = Font::systemFont(12);
  const AttributedTextLayout layout(*this, options);
  const int lines = size.height() > 0 ? layout.linesFitting(size.height()) : layout.lineCount();
  double width = 0;
  for (int i = 0; i < lines; ++i) width = std::max(width, layout.lineRect(i).width());
  return QRectF(0, 0, width, layout.heightOfLines(lines));
}

void AttributedString::drawInRect(QPainter &painter, const QRectF &rect) const {
  AttributedTextLayout::Options options;
  options.width = rect.width();
  options.font = Font::systemFont(12);
  const AttributedTextLayout layout(*this, options);
  layout.draw(painter, rect.topLeft(), rect.height() > 0 ? layout.linesFitting(rect.height()) : -1);
}

// --- AttributedTextLayout ---------------------------------------------------

struct AttributedTextLayout::Data {
  struct Line {
    QTextLine line;
    QRectF rect;  // the text's extent
    double spacingAfter = 0;
    QString text;
    qsizetype end = 0;  // index in the string after the line's last character
  };

  // Before the document: its layout reads them until it is gone.
  std::vector<TextAttachment> attachments;
  QTextDocument document;
  std::vector<Line> lines;
  QSizeF size{0, 0};
  // More lines than allowed, or wider than the width on a single line.
  bool overflows = false;
  bool truncated = false;

  void layOut(const AttributedString &text, const Options &options);
};

void AttributedTextLayout::Data::layOut(const AttributedString &text, const Options &options) {
  const bool singleLine = options.numberOfLines == 1 && options.singleLineUnwrapped;
  document.setUndoRedoEnabled(false);
  document.setDocumentLayout(new InlineBoxLayout(&document, &attachments));
  document.setDefaultFont(options.font);
  document.setDocumentMargin(0);

  QTextCursor cursor(&document);
  for (const AttributedString::Run &run : text.runs()) {
    QTextCharFormat format = charFormat(run.attributes, options);
    const QString part = text.string().mid(run.start, run.length);
    if (run.attributes.attachment) {
      format.setObjectType(kAttachmentObject);
      format.setProperty(kAttachmentIndex, static_cast<int>(attachments.size()));
      attachments.push_back(*run.attributes.attachment);
      cursor.insertText(part, format);
      continue;
    }
    const QStringList paragraphs = part.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
      if (i > 0) {
        if (singleLine) {
          cursor.insertText(QStringLiteral(" "), format);
        } else {
          cursor.insertBlock();
        }
      }
      cursor.insertText(paragraphs[i], format);
    }
  }
  if (text.isEmpty()) return;

  QTextOption option;
  option.setAlignment(Qt::AlignLeft);
  if (singleLine || options.width <= 0) {
    option.setWrapMode(QTextOption::NoWrap);
  } else if (options.lineBreakMode == LineBreakMode::CharWrap) {
    option.setWrapMode(QTextOption::WrapAnywhere);
  } else {
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  std::vector<double> alignments;
  double y = 0;
  double widest = 0;
  for (QTextBlock block = document.begin(); block.isValid() && !overflows; block = block.next()) {
    // The document has a character for each of the string's, so positions match.
    const ParagraphStyle style =
        text.attributesAt(block.position()).paragraphStyle.value_or(ParagraphStyle{0, options.alignment});
    QTextLayout *layout = block.layout();
    layout->setTextOption(option);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      if (options.numberOfLines > 0 && static_cast<int>(lines.size()) == options.numberOfLines) {
        overflows = true;
        break;
      }
      line.setLineWidth(options.width > 0 && !singleLine ? options.width : kUnbounded);
      if (!lines.empty()) y += lines.back().spacingAfter;
      Line placed;
      placed.line = line;
      placed.rect = QRectF(0, y, line.naturalTextWidth(), line.ascent() + line.descent());
      placed.spacingAfter = style.lineSpacing;
      placed.text = block.text().mid(line.textStart(), line.textLength()).trimmed();
      placed.end = block.position() + line.textStart() + line.textLength();
      lines.push_back(placed);
      alignments.push_back(alignmentFactor(style.alignment));
      widest = std::max(widest, placed.rect.width());
      y += placed.rect.height();
    }
    layout->endLayout();
  }
  if (singleLine && options.width > 0 && widest > options.width + 0.01) overflows = true;

  const double boxWidth = options.width > 0 ? options.width : widest;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line &line = lines[i];
    line.rect.moveLeft(std::max(0.0, (boxWidth - line.rect.width()) * alignments[i]));
    line.line.setPosition(line.rect.topLeft());
  }
  size = QSizeF(widest, y);
}

namespace {

// The text cut to `keep` characters with an ellipsis where it was cut, in
// the attributes of the character beside it.
AttributedString cutText(const AttributedString &text, qsizetype keep, LineBreakMode mode) {
  const QString &string = text.string();
  const auto ellipsis = [&](qsizetype beside) {
    TextAttributes attributes = text.attributesAt(beside);
    attributes.attachment.reset();
    return AttributedString(QString(kEllipsis), attributes);
  };
  // Never between the halves of a surrogate pair, and no spaces next to the ellipsis.
  const auto headLength = [&](qsizetype length) {
    if (length > 0 && string.at(length - 1).isHighSurrogate()) --length;
    while (length > 0 && string.at(length - 1).isSpace()) --length;
    return length;
  };
  const auto tailStart = [&](qsizetype start) {
    if (start < string.size() && string.at(start).isLowSurrogate()) ++start;
    while (start < string.size() && string.at(start).isSpace()) ++start;
    return start;
  };
  AttributedString cut;
  if (mode == LineBreakMode::TruncateHead) {
    const qsizetype start = tailStart(string.size() - keep);
    cut = ellipsis(start);
    cut.append(text.substring(start, string.size() - start));
  } else if (mode == LineBreakMode::TruncateMiddle) {
    const qsizetype head = headLength((keep + 1) / 2);
    const qsizetype start = tailStart(string.size() - keep / 2);
    cut = text.substring(0, head);
    cut.append(ellipsis(std::max<qsizetype>(0, head - 1)));
    cut.append(text.substring(start, string.size() - start));
  } else {
    const qsizetype head = headLength(keep);
    cut = text.substring(0, head);
    cut.append(ellipsis(std::max<qsizetype>(0, head - 1)));
  }
  return cut;
}

}  // namespace

AttributedTextLayout::AttributedTextLayout(const AttributedString &text, const Options &options)
    : d_(std::make_unique<Data>()) {
  d_->layOut(text, options);
  if (!d_->overflows) return;
  d_->truncated = true;
  const LineBreakMode mode = options.lineBreakMode;
  if (mode != LineBreakMode::TruncateHead && mode != LineBreakMode::TruncateTail &&
      mode != LineBreakMode::TruncateMiddle) {
    return;
  }
  // Several lines are cut at the end of the last one; a single line where its
  // mode says.
  const LineBreakMode cutMode =
      options.numberOfLines == 1 && options.singleLineUnwrapped ? mode : LineBreakMode::TruncateTail;
  // The most characters that still fit with the ellipsis. Cut at the tail,
  // the last line shown can take a part of what followed it, never more than
  // a few lines' worth.
  qsizetype fits = 0;
  qsizetype tooMany = text.length() + 1;
  if (cutMode == LineBreakMode::TruncateTail) {
    qsizetype longest = 0;
    for (const Data::Line &line : d_->lines) longest = std::max<qsizetype>(longest, line.line.textLength());
    tooMany = std::min(tooMany, d_->lines.back().end + 4 * longest + 2);
  }
  std::unique_ptr<Data> best;
  while (fits + 1 < tooMany || !best) {
    const qsizetype keep = best ? (fits + tooMany) / 2 : fits;
    auto candidate = std::make_unique<Data>();
    candidate->layOut(cutText(text, keep, cutMode), options);
    if (!candidate->overflows || !best) {
      if (!candidate->overflows) fits = keep;
      best = std::move(candidate);
    } else {
      tooMany = keep;
    }
  }
  best->truncated = true;
  d_ = std::move(best);
}

AttributedTextLayout::~AttributedTextLayout() = default;
AttributedTextLayout::AttributedTextLayout(AttributedTextLayout &&) noexcept = default;
AttributedTextLayout &AttributedTextLayout::operator=(AttributedTextLayout &&) noexcept = default;

QSizeF AttributedTextLayout::size() const { return d_->size; }

int AttributedTextLayout::lineCount() const { return static_cast<int>(d_->lines.size()); }

QRectF AttributedTextLayout::lineRect(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  return d_->lines[static_cast<size_t>(line)].rect;
}

QString AttributedTextLayout::lineText(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  return d_->lines[static_cast<size_t>(line)].text;
}

QStringList AttributedTextLayout::lineTexts() const {
  QStringList texts;
  for (const Data::Line &line : d_->lines) texts << line.text;
  return texts;
}

double AttributedTextLayout::heightOfLines(int lines) const {
  lines = std::clamp(lines, 0, lineCount());
  return lines == 0 ? 0 : d_->lines[static_cast<size_t>(lines - 1)].rect.bottom();
}

int AttributedTextLayout::linesFitting(double height) const {
  int lines = std::min(1, lineCount());
  while (lines < lineCount() && heightOfLines(lines + 1) <= height + 0.01) ++lines;
  return lines;
}

bool AttributedTextLayout::isTruncated() const { return d_->truncated; }

void AttributedTextLayout::draw(QPainter &painter, const QPointF &origin, int lines) const {
  const int count = lines < 0 ? lineCount() : std::min(lines, lineCount());
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (int i = 0; i < count; ++i) d_->lines[static_cast<size_t>(i)].line.draw(&painter, origin);
  painter.restore();
}
