#pragma once

#include <QByteArray>
#include <QByteArrayView>

// DES in ECB mode under the first 8 bytes of a key text (parity bits are
// ignored, weak keys taken as they are). A key shorter than 8 bytes gives an
// empty result.
//
// Encryption always writes one block more than the input's whole blocks.
// With padding the last block is the remaining bytes followed by p bytes of
// value p (p = 1 to 7), or 8 zero bytes when the input fills whole blocks;
// without padding it is the remaining bytes followed by zero bytes.
QByteArray desEcbEncryptPadded(QByteArrayView text, QByteArrayView key, bool padding);

// Deciphers the whole blocks (trailing bytes are ignored; less than one block
// gives an empty result), then drops as many bytes from the end as the last
// byte says when it is 1 to 8. Other last bytes drop nothing, so the zero
// block after a whole-block text stays and ends the text.
QByteArray desEcbDecryptUnpadded(QByteArrayView cipher, QByteArrayView key);
