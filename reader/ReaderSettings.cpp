/*
 * Reads each reader setting from the shared configuration under a "reader/" key on every call. The
 * link defaults to "bluetooth" and the SMS-centre number has a default; the other two pass none.
 */
#include "reader/ReaderSettings.h"

#include "platform/Config.h"

namespace ReaderSettings {

QString link() { return Config::shared().value(QStringLiteral("reader/link"), QStringLiteral("bluetooth")); }

QString handshakeTablePath() { return Config::shared().value(QStringLiteral("reader/handshake_table")); }

QString photoDecodingUrl() { return Config::shared().value(QStringLiteral("reader/photo_decoding_url")); }

QString smsCentreNumber() {
  return Config::shared().value(QStringLiteral("reader/sms_centre_number"), QStringLiteral("13000012345"));
}

}  // namespace ReaderSettings
