#include "protocol/requests/CheckFLowMessage.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
struct Marker {
  QString text;
  QString value;
};
}  // namespace

void CheckFLowMessage::parseMessage() {
  // A body without text under "respDesc" stays whole.
  if (rspInfo.typeId() != QMetaType::QVariantMap) return;
  const QVariant description = rspInfo.toMap().value(QStringLiteral("respDesc"));
  if (description.typeId() != QMetaType::QString) return;

  // Markers are tried in this order, wherever they stand in the line.
  static const Marker markers[] = {
      {QStringLiteral("OK"), QStringLiteral("Y")},
      {QStringLiteral("error"), QStringLiteral("N")},
      {QStringLiteral("......"), QStringLiteral("W")},
  };
  QVariantList entries;
  for (const QString &line : description.toString().split(QLatin1Char('\n'))) {
    for (const Marker &marker : markers) {
      const qsizetype at = line.indexOf(marker.text);
      if (at < 0) continue;
      entries.append(
          QVariantMap{{QStringLiteral("key"), line.left(at)}, {QStringLiteral("value"), marker.value}});
      break;
    }
  }
  rspInfo = QVariantMap{{QStringLiteral("respDesc"), entries}};
}
