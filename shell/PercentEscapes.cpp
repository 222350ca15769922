/*
 * Scans the text once, gathering the bytes of consecutive escapes into a run. Each run is decoded
 * in one piece with a fresh decoder when a plain character or the end is reached, so a character
 * spread over several escapes stays whole; for example "%41%42" gives the run "AB".
 */
#include "shell/PercentEscapes.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

// The value 0 to 15 of one hexadecimal digit of either case; -1 for anything else.
int percentEscapeHexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<QString> percentDecoded(const QString &text, const char *encoding) {
  QString decoded;
  QByteArray run;
  // An empty run succeeds with nothing added; an unknown encoding, or bytes the decoder rejects,
  // fail the whole call.
  const auto flushRun = [&]() -> bool {
    if (run.isEmpty()) {
      return true;
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
      return false;
    }
    decoded += decoder.decode(run);
    run.clear();
    return !decoder.hasError();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'%') {
      // Both digits must exist, so a "%" or "%4" at the end of the text fails rather than reading
      // past it.
      const int high = i + 2 < text.size() ? percentEscapeHexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? percentEscapeHexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) {
        return std::nullopt;
      }
      run.append(char(high * 16 + low));
      i += 2;
      continue;
    }
    if (!flushRun()) {
      return std::nullopt;
    }
    decoded += text[i];
  }
  if (!flushRun()) {
    return std::nullopt;
  }
  return decoded;
}
