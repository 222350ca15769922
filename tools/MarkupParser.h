#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>

#include "platform/ui/AttributedString.h"

// Turns text with a few HTML-like tags into styled text:
//   <font face="..." color="red" strokeColor="blue">  (strokeColor="none": no outline)
//   <img src="a.png" width="20" height="30">  (a box of that size kept on the line)
// A style stays in force until a later tag changes it, also into the next
// call; closing tags change nothing. Colours are named: black, darkGray,
// lightGray, white, gray, red, green, blue, cyan, yellow, magenta, orange,
// purple, brown, clear; another name changes nothing.
class MarkupParser {
 public:
  static constexpr double kFontSize = 24;
  // Outline width of an outlined text: outline and fill.
  static constexpr double kOutlineWidth = -3;

  MarkupParser();

  AttributedString attrStringFromMarkup(const QString &markup);

  // Face name of the text: drawn with the nearest installed font.
  QString font() const { return font_; }
  void setFont(const QString &font) { font_ = font; }
  QColor color() const { return color_; }
  void setColor(const QColor &color) { color_ = color; }
  QColor strokeColor() const { return strokeColor_; }
  void setStrokeColor(const QColor &color) { strokeColor_ = color; }
  float strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(float width) { strokeWidth_ = width; }
  // Each picture met, in order, over all calls: {"width", "height",
  // "fileName", "location"}, the location being the index of its placeholder
  // in the string of its call.
  QVariantList images() const { return images_; }
  void setImages(const QVariantList &images) { images_ = images; }

  // The platform colour of a name in the list above.
  static std::optional<QColor> namedColor(const QString &name);

 private:
  TextAttributes currentAttributes() const;
  void applyFontTag(const QString &tag);
  void appendPicture(const QString &tag, AttributedString &result);

  QString font_;
  QColor color_;
  QColor strokeColor_;
  float strokeWidth_ = 0;
  QVariantList images_;
};
