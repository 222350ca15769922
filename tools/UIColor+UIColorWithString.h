#pragma once

#include <QColor>
#include <QString>

namespace UIColorWithString {

// "#ff7e0c", "0XFF7E0C" or "ff7e0c", spaces and line breaks around allowed.
// Any other length, or a pair that is not hex, gives the clear colour.
QColor colorWithHexString(const QString &text);

}  // namespace UIColorWithString
