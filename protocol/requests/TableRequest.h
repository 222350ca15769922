#pragma once

#include <QString>

#include "protocol/requests/EnvelopeMessage.h"
#include "protocol/requests/RequestTable.h"

// Gives a request class, named by Self::kClassName, its row of the request
// table and the class-level business code screens compare replies with.
template <class Self, class Base = EnvelopeMessage>
class TableRequest : public Base {
 public:
  TableRequest() : Base(tableRow()) {}

  static QString getBizCode() { return tableRow().code; }

  static const RequestRow &tableRow() {
    static const RequestRow &row = RequestTable::row(QString::fromLatin1(Self::kClassName));
    return row;
  }
};
