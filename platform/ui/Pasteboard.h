#pragma once

#include <QString>

// The general pasteboard, shared with the rest of the desktop.
namespace Pasteboard {

QString string();
void setString(const QString &text);

}  // namespace Pasteboard
