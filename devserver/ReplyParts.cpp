/*
 * Folds a text's UTF-16 units into 32-bit seeds that are the same on every run, and lists the
 * package start modes.
 */
#include "devserver/ReplyParts.h"

#include <QJsonObject>

#include "devserver/RequestFields.h"

namespace devserver {
namespace {

template <class Step>
quint32 foldText(const QString &text, Step step) {
  // This is the FNV offset basis; each unit is XORed in and then stepped. An empty text returns
  // the basis unchanged.
  quint32 seed = 2166136261u;
  for (const QChar c : text) seed = step(seed ^ c.unicode());
  return seed;
}

}  // namespace

quint32 textHash(const QString &text) {
  return foldText(text, [](quint32 x) { return x * 16777619u; });
}

// Here mix takes the place of the FNV prime multiply, so the result differs from textHash.
quint32 seedOf(const QString &text) { return foldText(text, mix); }

QJsonArray packageModes() {
  return {QJsonObject{{QStringLiteral("codeName"), QStringLiteral("全月套餐")},
                      {QStringLiteral("codeRemark"), "1"}},
          QJsonObject{{QStringLiteral("codeName"), QStringLiteral("半月开通")},
                      {QStringLiteral("codeRemark"), "2"}},
          QJsonObject{{QStringLiteral("codeName"), QStringLiteral("次月开通")},
                      {QStringLiteral("codeRemark"), "3"}}};
}

}  // namespace devserver
