#pragma once

#include <QByteArray>
#include <initializer_list>

// The bytes written as numbers: bytes({0xAA, 0x01}).
inline QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int value : values) out.append(static_cast<char>(value));
  return out;
}
