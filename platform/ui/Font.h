#pragma once

#include <QFont>
#include <QString>

// Fonts for the views. Every text is drawn with Noto Sans CJK, named
// explicitly, so layout is the same on every machine. Sizes are in points,
// which are logical pixels here.
namespace Font {

inline constexpr const char *kFamily = "Noto Sans CJK SC";

QFont systemFont(double size);
QFont boldSystemFont(double size);
// A font asked for by name: Noto Sans CJK stands in for every family, bold
// when the name says so ("Helvetica-Bold").
QFont fontWithName(const QString &name, double size);
// The same font at another size.
QFont withSize(const QFont &font, double size);
// The font's size in points.
double pointSize(const QFont &font);

}  // namespace Font
