#include "protocol/DesEcb.h"

#include <nettle/des.h>

#include <cstring>

namespace {

constexpr qsizetype kDesEcbBlock = DES_BLOCK_SIZE;

// nettle's context for the key's first 8 bytes; false for a shorter key.
bool desEcbContext(QByteArrayView key, des_ctx &context) {
  if (key.size() < DES_KEY_SIZE) return false;
  // des_set_key answers 0 for the standard's weak keys; they are taken all
  // the same, as the standard allows, and the context is set either way.
  des_set_key(&context, reinterpret_cast<const std::uint8_t *>(key.data()));
  return true;
}

}  // namespace

QByteArray desEcbEncryptPadded(QByteArrayView text, QByteArrayView key, bool padding) {
  des_ctx context;
  if (!desEcbContext(key, context)) return {};
  const qsizetype whole = text.size() / kDesEcbBlock * kDesEcbBlock;
  QByteArray plain(whole + kDesEcbBlock, '\0');
  if (!text.isEmpty()) std::memcpy(plain.data(), text.data(), static_cast<std::size_t>(text.size()));
  const qsizetype pad = plain.size() - text.size();
  if (padding && pad < kDesEcbBlock) std::memset(plain.data() + text.size(), static_cast<int>(pad), pad);
  QByteArray cipher(plain.size(), '\0');
  des_encrypt(&context, static_cast<std::size_t>(plain.size()),
              reinterpret_cast<std::uint8_t *>(cipher.data()),
              reinterpret_cast<const std::uint8_t *>(plain.constData()));
  return cipher;
}

QByteArray desEcbDecryptUnpadded(QByteArrayView cipher, QByteArrayView key) {
  des_ctx context;
  if (!desEcbContext(key, context)) return {};
  const qsizetype whole = cipher.size() / kDesEcbBlock * kDesEcbBlock;
  if (whole == 0) return {};
  QByteArray plain(whole, '\0');
  des_decrypt(&context, static_cast<std::size_t>(whole), reinterpret_cast<std::uint8_t *>(plain.data()),
              reinterpret_cast<const std::uint8_t *>(cipher.data()));
  const auto last = static_cast<unsigned char>(plain.back());
  if (last >= 1 && last <= kDesEcbBlock) plain.chop(last);
  return plain;
}
