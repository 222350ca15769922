#pragma once

#include <QString>
#include <optional>

// The text with each run of percent escapes read as text of the encoding
// ("UTF-8", "GB18030"); the other characters stay as they are. Nothing when
// an escape is not "%" and two hexadecimal digits, or its bytes are not text
// of that encoding.
std::optional<QString> percentDecoded(const QString &text, const char *encoding);
