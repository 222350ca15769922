#pragma once

#include <QString>
#include <QStringList>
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
  // A query key as the link readers see it: escapes decoded until none is
  // left ("session%255Fid" is "session_id").
  static QString decodedKey(QString key);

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
  // The text with every control character (and line or paragraph separator)
  // written as an escape ("\n", "\x1b", "\u2028"), so outside text can
  // neither start a line of its own nor reach the terminal as a command.
  static QString escapedControls(const QString &text);
  // Text from outside the process (a link, an address, a server's message)
  // as a log line may carry it: redactedQuery, then redactedText, then
  // escapedControls.
  static QString outsideText(const QString &text);

  static QString mask() { return QStringLiteral("***"); }

  // Qt's own messages (a module's warning may quote an address) go through
  // outsideText before they reach the handler that was in place; the lines
  // info() writes pass unchanged.
  static void installQtMessageRedaction();
};
