#pragma once

#include <QList>
#include <QString>

#include "protocol/requests/RequestRow.h"

// The rows of all request classes of the sales-server protocol.
class RequestTable {
 public:
  static const QList<RequestRow> &rows();
  // The row of a request class; a name without a row is a programming error.
  static const RequestRow &row(const QString &className);
};
