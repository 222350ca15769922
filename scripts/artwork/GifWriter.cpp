#include "GifWriter.h"

#include <QByteArray>
#include <QFile>

namespace artwork {

namespace {

void gifWriterPut16(QByteArray &out, int value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>((value >> 8) & 0xff));
}

// Codes packed least significant bit first, as GIF wants them.
class GifWriterBits {
 public:
  void put(int code, int width) {
    pending_ |= static_cast<quint32>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.append(static_cast<char>(pending_ & 0xff));
      pending_ >>= 8;
      count_ -= 8;
    }
  }
  QByteArray finish() {
    if (count_ > 0) bytes_.append(static_cast<char>(pending_ & 0xff));
    pending_ = 0;
    count_ = 0;
    return bytes_;
  }

 private:
  QByteArray bytes_;
  quint32 pending_ = 0;
  int count_ = 0;
};

// The pixels as LZW data without any string matching: every pixel is sent as
// its own code, and a clear code comes back often enough that the decoder's
// table never grows past 9-bit codes.
QByteArray gifWriterLzw(const QImage &indexed) {
  constexpr int kMinCodeSize = 8;
  constexpr int kClear = 1 << kMinCodeSize;
  constexpr int kEnd = kClear + 1;
  constexpr int kWidth = kMinCodeSize + 1;
  constexpr int kCodesPerClear = 128;
  GifWriterBits bits;
  int sinceClear = kCodesPerClear;
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar *row = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) {
      if (sinceClear == kCodesPerClear) {
        bits.put(kClear, kWidth);
        sinceClear = 0;
      }
      bits.put(row[x], kWidth);
      ++sinceClear;
    }
  }
  bits.put(kEnd, kWidth);
  return bits.finish();
}

void gifWriterSubBlocks(QByteArray &out, const QByteArray &data) {
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    out.append(static_cast<char>(block.size()));
    out.append(block);
  }
  out.append('\0');
}

}  // namespace

bool writeLoopingGif(const QString &path, const QList<QImage> &frames, const QList<QRgb> &colours,
                     int delayCentiseconds) {
  if (frames.isEmpty() || colours.isEmpty() || colours.size() > 256) return false;
  const QSize size = frames.first().size();
  QList<QRgb> table = colours;
  while (table.size() < 256) table.append(qRgb(0, 0, 0));

  QByteArray out("GIF89a");
  gifWriterPut16(out, size.width());
  gifWriterPut16(out, size.height());
  out.append(static_cast<char>(0xf7));  // a global table of 256 colours, 8 bits each
  out.append('\0');                     // background colour
  out.append('\0');                     // square pixels
  for (const QRgb colour : table) {
    out.append(static_cast<char>(qRed(colour)));
    out.append(static_cast<char>(qGreen(colour)));
    out.append(static_cast<char>(qBlue(colour)));
  }
  // Loop for ever.
  out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
  gifWriterPut16(out, 0);
  out.append('\0');

  for (const QImage &frame : frames) {
    if (frame.size() != size) return false;
    const QImage indexed =
        frame.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
    // Each frame replaces the one before; no transparent colour.
    out.append("\x21\xf9\x04\x04", 4);
    gifWriterPut16(out, delayCentiseconds);
    out.append('\0');
    out.append('\0');
    out.append('\x2c');
    gifWriterPut16(out, 0);
    gifWriterPut16(out, 0);
    gifWriterPut16(out, size.width());
    gifWriterPut16(out, size.height());
    out.append('\0');  // no local table, not interlaced
    out.append('\x08');
    gifWriterSubBlocks(out, gifWriterLzw(indexed));
  }
  out.append('\x3b');

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(out) == out.size();
}

}  // namespace artwork
