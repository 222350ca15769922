#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "platform/ui/Font.h"

namespace {
Qt::TextElideMode elideModeFor(Label::LineBreakMode mode) {
  switch (mode) {
    case Label::LineBreakMode::TruncateHead:
      return Qt::ElideLeft;
    case Label::LineBreakMode::TruncateMiddle:
      return Qt::ElideMiddle;
    case Label::LineBreakMode::TruncateTail:
      return Qt::ElideRight;
    default:
      return Qt::ElideNone;
  }
}
}  // namespace

Label::Label(QWidget *parent) : Label(QRectF(), parent) {}

Label::Label(const QRectF &frame, QWidget *parent) : View(frame, parent), font_(Font::systemFont(17)) {
  setUserInteractionEnabled(false);
}

void Label::setText(const QString &text) {
  text_ = text;
  attributedText_.reset();
  textChanged();
}

AttributedString Label::attributedText() const {
  if (attributedText_) return *attributedText_;
  TextAttributes attributes;
  attributes.font = font_;
  attributes.foregroundColor = textColor_;
  return AttributedString(text_, attributes);
}

void Label::setAttributedText(const AttributedString &text) {
  attributedText_ = text;
  text_ = text.string();
  textChanged();
}

void Label::textChanged() {
  layoutCache_.clear();
  update();
}

const AttributedTextLayout &Label::attributedLayout(double width, int lines) const {
  for (const CachedLayout &cached : layoutCache_) {
    if (cached.width == width && cached.lines == lines) return *cached.layout;
  }
  AttributedTextLayout::Options options;
  options.width = width;
  options.numberOfLines = lines;
  options.singleLineUnwrapped = numberOfLines_ == 1;
  options.lineBreakMode = lineBreakMode_;
  options.font = font_;
  options.textColor = textColor_;
  options.alignment = alignment_;
  // A measure and a paint at one width, and the fewer lines a short frame
  // holds: a few layouts are enough.
  constexpr size_t kCachedLayouts = 4;
  if (layoutCache_.size() == kCachedLayouts) layoutCache_.erase(layoutCache_.begin());
  layoutCache_.push_back(
      {width, lines,
       std::make_shared<const AttributedTextLayout>(attributedText_.value_or(AttributedString()), options)});
  return *layoutCache_.back().layout;
}

void Label::setFont(const QFont &font) {
  font_ = font;
  textChanged();
}

void Label::setTextColor(const QColor &color) {
  textColor_ = color;
  textChanged();
}

void Label::setTextAlignment(Qt::Alignment alignment) {
  alignment_ = alignment & Qt::AlignHorizontal_Mask;
  textChanged();
}

void Label::setNumberOfLines(int lines) {
  numberOfLines_ = std::max(0, lines);
  textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
  lineBreakMode_ = mode;
  textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSize_ = adjusts;
  update();
}

void Label::setMinimumFontSize(double size) {
  minimumFontSize_ = size;
  update();
}

void Label::setTextShadowColor(const QColor &color) {
  textShadowColor_ = color;
  update();
}

void Label::setTextShadowOffset(const QPointF &offset) {
  textShadowOffset_ = offset;
  update();
}

double Label::textWidth(const QString &text, const QFont &font) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

QFont Label::fontForDrawing() const {
  if (attributedText_ || !adjustsFontSize_ || numberOfLines_ != 1 || frame().width() <= 0) return font_;
  QFont font = font_;
  double size = Font::pointSize(font_);
  const double minimum = std::max(1.0, minimumFontSize_);
  while (size > minimum && textWidth(text_, font) > frame().width()) {
    size = std::max(minimum, size - 1);
    font = Font::withSize(font_, size);
  }
  return font;
}

QStringList Label::wrapLines(const QString &text, const QFont &font, double width, int maxLines,
                             LineBreakMode mode) {
  const QFontMetricsF metrics(font);
  const Qt::TextElideMode elide = elideModeFor(mode);
  if (maxLines == 1) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (elide != Qt::ElideNone && width > 0) line = metrics.elidedText(line, elide, width);
    return {line};
  }
  QStringList lines;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (const QString &paragraph : paragraphs) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width > 0 ? width : 1e6);
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
      any = true;
    }
    layout.endLayout();
    if (!any) lines << QString();
  }
  if (maxLines > 0 && lines.size() > maxLines) {
    // The last line shown takes the rest, cut as the mode says.
    QString rest = QStringList(lines.mid(maxLines - 1)).join(QLatin1Char(' '));
    lines = lines.mid(0, maxLines - 1);
    const Qt::TextElideMode lastElide = elide == Qt::ElideNone ? Qt::ElideNone : Qt::ElideRight;
    lines << (lastElide == Qt::ElideNone ? rest : metrics.elidedText(rest, lastElide, width));
  }
  return lines;
}

QStringList Label::layoutLines(double width) const {
  if (attributedText_) return attributedLayout(width, numberOfLines_).lineTexts();
  return wrapLines(text_, fontForDrawing(), width, numberOfLines_, lineBreakMode_);
}

QSizeF Label::textSize(const QString &text, const QFont &font, const QSizeF &box, int numberOfLines,
                       LineBreakMode mode) {
  if (text.isEmpty()) return QSizeF(0, 0);
  const QFontMetricsF metrics(font);
  const double boxWidth = box.width() > 0 ? box.width() : 1e6;
  const QStringList lines =
      numberOfLines == 1 ? QStringList{text} : wrapLines(text, font, boxWidth, numberOfLines, mode);
  double width = 0;
  for (const QString &line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  double height = lines.size() * metrics.height();
  if (box.height() > 0) {
    // Only whole lines fit in a bounded box.
    const int fitting = std::max(1, static_cast<int>(box.height() / metrics.height()));
    height = std::min<double>(height, fitting * metrics.height());
  }
  if (box.width() > 0) width = std::min(width, box.width());
  return QSizeF(std::ceil(width), std::ceil(height));
}

QSizeF Label::sizeThatFits(const QSizeF &box) const {
  if (attributedText_) {
    const AttributedTextLayout &layout = attributedLayout(std::max(0.0, box.width()), numberOfLines_);
    const int lines = box.height() > 0 ? layout.linesFitting(box.height()) : layout.lineCount();
    double width = 0;
    for (int i = 0; i < lines; ++i) width = std::max(width, layout.lineRect(i).width());
    if (box.width() > 0) width = std::min(width, box.width());
    return QSizeF(std::ceil(width), std::ceil(layout.heightOfLines(lines)));
  }
  return textSize(text_, font_, box, numberOfLines_, lineBreakMode_);
}

void Label::sizeToFit() {
  const QSizeF fitted = sizeThatFits(QSizeF(numberOfLines_ == 1 ? 0 : frame().width(), 0));
  setFrame(QRectF(frame().topLeft(), fitted));
}

void Label::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  drawTextInRect(painter, bounds());
}

QStringList Label::linesShownIn(const QRectF &rect) const {
  QStringList lines = layoutLines(rect.width());
  const QFontMetricsF metrics(fontForDrawing());
  // Lines that do not fit the height are left out; the last line shown ends
  // in an ellipsis, as when the line count cuts the text.
  const int fitting = std::max(1, static_cast<int>(rect.height() / metrics.height() + 0.01));
  if (lines.size() > fitting) {
    const QString rest = QStringList(lines.mid(fitting - 1)).join(QLatin1Char(' '));
    lines = lines.mid(0, fitting);
    if (elideModeFor(lineBreakMode_) != Qt::ElideNone) {
      lines.last() = metrics.elidedText(rest, Qt::ElideRight, rect.width());
    }
  }
  return lines;
}

void Label::drawTextInRect(QPainter &painter, const QRectF &rect) {
  if (text_.isEmpty() || rect.width() <= 0) return;
  if (attributedText_) {
    drawAttributedTextInRect(painter, rect);
    return;
  }
  const QFont font = fontForDrawing();
  const QFontMetricsF metrics(font);
  const QStringList lines = linesShownIn(rect);
  const double lineHeight = metrics.height();
  const double blockHeight = lines.size() * lineHeight;
  double y = rect.top() + (rect.height() - blockHeight) / 2;
  painter.save();
  painter.setFont(font);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setClipRect(rect.adjusted(-1, -lineHeight, 1, lineHeight));
  for (const QString &line : lines) {
    const QRectF lineRect(rect.left(), y, rect.width(), lineHeight);
    const int flags = static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine;
    if (textShadowColor_.isValid() && textShadowColor_.alpha() > 0) {
      painter.setPen(textShadowColor_);
      painter.drawText(lineRect.translated(textShadowOffset_), flags, line);
    }
    painter.setPen(textColor_);
    painter.drawText(lineRect, flags, line);
    y += lineHeight;
  }
  painter.restore();
}

void Label::mousePressEvent(QMouseEvent *event) { event->accept(); }

void Label::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void Label::drawAttributedTextInRect(QPainter &painter, const QRectF &rect) const {
  const AttributedTextLayout *layout = &attributedLayout(rect.width(), numberOfLines_);
  // A frame too short for every line shows those that fit, cut as the mode
  // says at the end of the last one.
  const int fitting = layout->linesFitting(rect.height());
  if (fitting < layout->lineCount()) layout = &attributedLayout(rect.width(), fitting);
  const double height = layout->size().height();
  const double firstLine = layout->lineRect(0).height();
  painter.save();
  painter.setClipRect(rect.adjusted(-1, -firstLine, 1, firstLine));
  layout->draw(painter, QPointF(rect.left(), rect.top() + (rect.height() - height) / 2));
  painter.restore();
}
