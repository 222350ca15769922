#pragma once

#include <QString>
#include <QVariant>

// Reads the XML property lists bundled with the application: dictionaries,
// arrays, strings, numbers and booleans.
class PropertyList {
 public:
  // The file's top value; an invalid QVariant when the file is missing or
  // not a well-formed property list.
  static QVariant read(const QString &path);
};
