#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Sends the reader log ("dr.log" in Documents) to the log-collection address
// of the configuration ("[reader] log_upload_url"). The log may hold anything
// the program wrote, so card and customer data are masked before it leaves:
// the values the caller names (the customer's name, ID number, address, the
// SIM card's ICCID and IMSI), every long run of digits (ID, ICCID and IMSI
// numbers) and the value of every secret field written as key=value or
// "key": "value".
namespace ReaderLogUpload {

// Starts a thread of its own that reads the log, masks it and uploads it;
// the answer is ignored. A missing log is sent as an empty file; without a
// configured address nothing is sent.
void start(const QStringList &knownValues);

// Waits until every upload started so far has ended, at most `ms`
// milliseconds; true when none runs any more. The application waits a
// little for them when it quits.
bool waitForUploads(int ms);

// The log text as it is sent.
QByteArray scrubbed(const QByteArray &log, const QStringList &knownValues);

// The configured address; empty when none.
QString uploadUrl();

}  // namespace ReaderLogUpload
