#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "reader/IdCardRecord.h"

// What the reader tests and the reader_record fuzz target both expect of an ID
// card record, kept in one place so the two cannot drift apart.
namespace ReaderRecordSamples {

// The record's values in the order the card stores them.
inline QStringList fieldValues(const IdCardRecord::Fields &f) {
  return {f.name,    f.sexCode, f.nationCode, f.birthYear, f.birthMonth, f.birthDay,
          f.address, f.idNum,   f.signOffice, f.effDate,   f.expDate};
}

// What parseBaseInfo must give back for baseInfoXml(f): every field under its
// element name.
inline QVariantMap baseInfoMap(const IdCardRecord::Fields &f) {
  return {{"name", f.name},
          {"sexCode", f.sexCode},
          {"idNum", f.idNum},
          {"nationCode", f.nationCode},
          {"address", f.address},
          {"birthYear", f.birthYear},
          {"birthMonth", f.birthMonth},
          {"birthDay", f.birthDay},
          {"signOffice", f.signOffice},
          {"effDate", f.effDate},
          {"expDate", f.expDate}};
}

}  // namespace ReaderRecordSamples
