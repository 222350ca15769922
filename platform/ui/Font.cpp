/*
 * Builds every font from the one family, antialiased and unhinted. Sizes are set as pixel sizes,
 * so a requested point size equals logical pixels.
 */
#include "platform/ui/Font.h"

#include <cmath>

namespace Font {

QFont systemFont(double size) {
  QFont font(QString::fromLatin1(kFamily));
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  return withSize(font, size);
}

QFont boldSystemFont(double size) {
  QFont font = systemFont(size);
  font.setBold(true);
  return font;
}

QFont fontWithName(const QString &name, double size) {
  // The check ignores case, so both "Helvetica-Bold" and "arial bold" give the bold font.
  return name.contains(QLatin1String("Bold"), Qt::CaseInsensitive) ? boldSystemFont(size) : systemFont(size);
}

QFont withSize(const QFont &font, double size) {
  QFont sized = font;
  // Sizes are rounded, with a floor of 1, so 13.6 becomes 14 and 0.3 becomes 1.
  sized.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  return sized;
}

// A font that was sized in points has no pixel size, so its point size is answered instead.
double pointSize(const QFont &font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

}  // namespace Font
