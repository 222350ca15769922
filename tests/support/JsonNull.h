#pragma once

#include <QVariant>

// A JSON null as QJsonDocument reads it into a QVariant, apart from an absent value.
inline QVariant jsonNull() { return QVariant::fromValue(nullptr); }
