#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Reading the values of a server reply the way the screens do: absent, JSON
// null and a value of another kind than expected all count as nothing, and
// numbers are read from the front of a text as the server writes them.
namespace ReplyValues {

bool isMap(const QVariant &value);
bool isList(const QVariant &value);
// Absent or JSON null.
bool isNothing(const QVariant &value);
// JSON null itself: present, and null (absent is not).
bool isJsonNull(const QVariant &value);
// The value as text; nothing, a map or a list give the empty text.
QString textOf(const QVariant &value);
// The value when it is the text of a web address (http or https, with a
// host): the one kind of address that is opened in a web page; else "".
QString webAddressOf(const QVariant &value);
// The maps of a list, the other entries skipped; nothing for a non-list.
QList<QVariantMap> mapsIn(const QVariant &list);
// The same, kept as a list of variants.
QVariantList mapEntriesIn(const QVariant &list);
// Every entry of a list as text.
QStringList textsIn(const QVariant &list);
// The leading integer of a text ("9.9" is 9, "12 件" 12), a number cut
// towards 0; anything else 0.
qint64 integerValueOf(const QVariant &value);
// The leading decimal number of a text, or the number itself; else 0.
float floatValueOf(const QVariant &value);
// The same in double precision (amounts).
double doubleValueOf(const QVariant &value);

}  // namespace ReplyValues
