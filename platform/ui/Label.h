#pragma once

#include <QFont>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

// A text. Takes no touches unless user interaction is turned on, so a tap
// goes to what lies beneath. The text is centred vertically, like the
// platform's labels.
class Label : public View {
  Q_OBJECT

 public:
  using LineBreakMode = ::LineBreakMode;

  explicit Label(QWidget *parent = nullptr);
  explicit Label(const QRectF &frame, QWidget *parent = nullptr);

  // The characters shown, attributed text or not.
  QString text() const { return text_; }
  // Plain text in the label's font and colour; drops the attributed text.
  void setText(const QString &text);
  // Text with runs in their own fonts, colours and pictures; replaces the
  // plain text. What its runs leave unset comes from the label's font, text
  // colour and alignment. Drawn without the text shadow and never shrunk to
  // fit. Without it, the plain text in the label's font and colour.
  AttributedString attributedText() const;
  void setAttributedText(const AttributedString &text);
  QFont font() const { return font_; }
  void setFont(const QFont &font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor &color);
  // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
  Qt::Alignment textAlignment() const { return alignment_; }
  void setTextAlignment(Qt::Alignment alignment);
  // 0: as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode);
  // One-line labels only: the font shrinks until the text fits the width,
  // down to the minimum size.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double size);
  // Shadow under the glyphs (an invalid colour draws none).
  QColor textShadowColor() const { return textShadowColor_; }
  void setTextShadowColor(const QColor &color);
  QPointF textShadowOffset() const { return textShadowOffset_; }
  void setTextShadowOffset(const QPointF &offset);

  // The font the text is drawn with now (smaller than font() when shrunk).
  QFont fontForDrawing() const;
  // The lines as they are drawn into a box of this width.
  QStringList layoutLines(double width) const;
  // The lines drawn into a rectangle: as many as its height holds, the text
  // staying centred.
  QStringList linesShownIn(const QRectF &rect) const;
  // Size of the text laid out in a box, rounded up to whole points.
  QSizeF sizeThatFits(const QSizeF &box) const;
  // Resizes the frame to the text (one line unless lines are allowed).
  void sizeToFit();

  // Size of a text in a font within a box; 0 lines means unlimited.
  static QSizeF textSize(const QString &text, const QFont &font, const QSizeF &box, int numberOfLines = 0,
                         LineBreakMode mode = LineBreakMode::WordWrap);
  // Width of a text on one line.
  static double textWidth(const QString &text, const QFont &font);

 protected:
  void paintEvent(QPaintEvent *event) override;
  // A label that takes touches keeps them from the views behind it.
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  // Draws the text into the rectangle; subclasses move or decorate it.
  virtual void drawTextInRect(QPainter &painter, const QRectF &rect);

 private:
  // The attributed text laid out in a width with at most `lines` lines, kept
  // for the next paint or measure at that width.
  const AttributedTextLayout &attributedLayout(double width, int lines) const;
  void textChanged();
  void drawAttributedTextInRect(QPainter &painter, const QRectF &rect) const;
  static QStringList wrapLines(const QString &text, const QFont &font, double width, int maxLines,
                               LineBreakMode mode);

  QString text_;
  std::optional<AttributedString> attributedText_;
  struct CachedLayout {
    double width;
    int lines;
    std::shared_ptr<const AttributedTextLayout> layout;
  };
  mutable std::vector<CachedLayout> layoutCache_;
  QFont font_;
  QColor textColor_ = Qt::black;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  bool adjustsFontSize_ = false;
  double minimumFontSize_ = 0;
  QColor textShadowColor_;
  QPointF textShadowOffset_{0, -1};
};
