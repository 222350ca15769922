#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// One member of a request body and the parameter it is read from.
struct RequestField {
  RequestField(const char *bodyName) : name(QString::fromLatin1(bodyName)) {}  // NOLINT: table literal
  RequestField(const char *bodyName, const char *parameterName)
      : name(QString::fromLatin1(bodyName)), parameterKey(QString::fromLatin1(parameterName)) {}

  QString parameter() const { return parameterKey.isEmpty() ? name : parameterKey; }

  QString name;
  QString parameterKey;  // empty: the parameter of the same name
};

// A body member whose value the client decides, whatever the parameters say.
struct FixedValue {
  QString name;
  std::function<QVariant()> value;
};

enum class RequestForm {
  Envelope,  // JSON envelope with a body made from the parameters
  NullBody,  // JSON envelope whose body is null
  RawText,   // one plain parameter value, no envelope; the reply text is kept as it comes
};

// Everything that sets one request class apart from the others.
struct RequestRow {
  QString className;
  QString code;
  RequestForm form = RequestForm::Envelope;
  bool sendsExpand = false;
  QList<RequestField> fields;  // for RawText: the one parameter that is posted
  QList<FixedValue> fixedValues;
  QStringList keptKeys;  // reply body keys kept; empty keeps the whole body
  bool logsEnvelope = false;
  QStringList hiddenInLog;  // members hidden from the log besides the usual secrets
  QString serverStem;       // fills the body's "@class"; empty: the code in upper case

  QString serverClassName() const {
    const QString stem = serverStem.isEmpty() ? code.toUpper() : serverStem;
    return QStringLiteral("com.tkrz.app.mapp.model.req.%1Request").arg(stem);
  }
};
