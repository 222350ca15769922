#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>

// Console logging. Everything that writes a request or a reply to the log
// passes its data through redacted() first, so credentials and customer
// identity data never reach the console.
class Log {
 public:
  using Sink = std::function<void(const QString &line)>;

  // Writes one line (to qInfo, or to the sink set for tests).
  static void info(const QString &line);
  // Replaces the output; an empty sink restores qInfo.
  static void setSink(Sink sink);

  // The value with every secret member replaced by "***", through nested
  // dictionaries and lists, and the long numbers of free-text members (a
  // search, a comment) masked as redactedText does. JSON null stays null: it
  // reveals nothing. alsoHidden names further keys to hide for one caller.
  static QVariant redacted(const QVariant &value, const QStringList &alsoHidden = {});
  // Whether a member of this name holds a secret (case-insensitive).
  static bool isSecretKey(const QString &key);
  // An address or a form body with the value of every secret field of its
  // query ("a?sessionid=S&b=1", "sessionId=S&destUrl=...") or fragment
  // ("a#session_id=S") replaced by "***"; the rest stays as written, so the
  // line still shows where it went. Keys count as the link readers decode
  // them ("session%5Fid" is "session_id"), and an address carried as a value
  // ("return=http://h/p?session_id=S", also percent-escaped once or more) has
  // its own secret fields masked.
  static QString redactedQuery(const QString &text);
  // Free text (a device log, an exception's reason) with the value of every
  // secret field written as key=value, key: value or "key": "value" masked.
  static QString redactedFields(const QString &text);
  // Free text from anywhere: its secret fields masked, and every run of seven
  // or more digits (phone, ID and card numbers; an ID number's closing X
  // included), which no key announces.
  static QString redactedText(const QString &text);
  // The text with every control character, line or paragraph separator and
  // invisible format character (a direction override, a zero-width space)
  // written as an escape ("\n", "\x1b", "\u2028", "\u202e"), so outside
  // text can neither start a line of its own, reach the terminal as a
  // command, nor reorder what a line shows.
  static QString escapedControls(const QString &text);
  // Text from outside the process (a link, an address, a server's message)
  // as a log line may carry it: redactedQuery, then redactedText, then
  // escapedControls.
  static QString outsideText(const QString &text);

  // The number rule: every run of digits that may name a person (a phone,
  // ID or card number) replaced by "***". A digit is an ASCII or full-width
  // one, or "%3X" escaped at any depth ("%253X"); groups joined by up to
  // three separators in a row form a run, which is masked when it holds
  // seven digits or more and each group at least three (the last may end in
  // "X"). A separator is a space or a dash of any kind (Unicode Zs, Pd), the
  // minus sign, a tab or "+", any of these percent-escaped at any depth
  // ("%20", "%252D", "%E2%80%93"), or a tab as JSON writes it ("\t"). A dot
  // or a colon never joins: dates, times, versions and addresses stay.
  static QString maskedNumbers(const QString &text);

  // The one rule for a text a server or a device sends (a reply, a message,
  // a device's name, an error): a dictionary or list, or a text holding a
  // JSON object or array, has its secret members hidden (redacted()) and is
  // written as compact JSON; then the whole passes outsideText().
  static QString serverText(const QVariant &value);

  // A link or an address from outside by its shape: scheme, host, port and
  // path, then the names of its query's and fragment's keys, each value
  // written "***" ("salesapp://open?marker&session_id=***#tab=***"). Keys
  // are read as the text stands, before any decoding; one that is not a
  // plain name (letters, digits, "_", "-", ".") is "***". An address nested
  // in a value is part of that value. A user or password never shows. Host
  // and path show only their plain start (pathShape()), a port only when it
  // is digits. A key of enumerationKeys() shows its value when it is a known
  // one; a piece without "=" shows only when isLinkWord() knows it.
  static QString addressShape(const QString &address);
  // A text that stands where an address should (a server's field, a
  // setting): its addressShape() when it starts with a scheme and "//",
  // else "***" (empty stays empty): a text that is no address may be
  // anything.
  static QString webAddressShape(const QString &text);
  // A path (or a host) as a shape shows it: its plain start (ASCII letters
  // and digits, "/", "-", "_", "." and "~"), long numbers masked; from the
  // first other character on, raw or escaped, the rest is "***": a value
  // may follow a ";", an "&" or an escape in a path as in a query.
  static QString pathShape(QStringView path);
  // The words a link carries without a value that the link handlers read
  // ("qlmmallshareproduct", ..., the configured key-mode marker): the only
  // pieces without "=" a shape shows.
  static bool isLinkWord(QStringView piece);
  // An address that came inside a value of a link (a partner's return
  // address, decoded by the link reader): its query and fragment are part of
  // that value, each written "***"; the path ends at a "?" or "#" escaped at
  // any depth, which a decoding left one level down. The rest as
  // addressShape() shows it.
  static QString nestedAddressShape(const QString &address);
  // The pairs of a query or fragment, without its "?" or "#", as
  // addressShape() writes them ("a=***&b").
  static QString queryShape(const QString &query);
  // A payload (a push) by its shape: its keys and structure as compact JSON,
  // each value "***", null as null, a list as a list; a key of
  // enumerationKeys() shows its value when it is a known one.
  static QString payloadShape(const QVariant &payload);
  // The keys whose values are plain enumerations, with their known values:
  // the one list the shapes consult.
  static const QHash<QString, QStringList> &enumerationKeys();
  // The value as a shape shows it under the key: itself when the key is an
  // enumeration and the value one of its known ones, else "***".
  static QString shownValue(const QString &key, const QString &value);

  static QString mask() { return QStringLiteral("***"); }

  // Qt's own messages (a module's warning may quote an address) reach the
  // handler that was in place as qtMessageForLog() writes them; the lines
  // info() writes pass unchanged.
  static void installQtMessageRedaction();
  // A message of Qt's: an address in it (Qt writes it decoded, up to the
  // quote Qt puts round it or to the end) as nestedAddressShape() shows it,
  // the rest through outsideText().
  static QString qtMessageForLog(const QString &message);
};
