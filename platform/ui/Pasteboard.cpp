#include "platform/ui/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Pasteboard {

QString string() { return QGuiApplication::clipboard()->text(); }
void setString(const QString &text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace Pasteboard
