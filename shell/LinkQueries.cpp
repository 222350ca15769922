#include "shell/LinkQueries.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kLinkQueryShareUrl = QStringLiteral("shareurl");
const QString kLinkQueryReturn = QStringLiteral("return");
const QString kLinkQueryShareImg = QStringLiteral("shareimg");

// The pieces of `text` that hold "=", key and value; later keys replace
// earlier ones, and all of them replace what `into` held.
void linkQueryInsertPairs(const QString &text, QVariantMap &into) {
  for (const QString &piece : text.split(u'&')) {
    const QStringList parts = piece.split(u'=');
    if (parts.size() < 2) continue;
    into.insert(parts[0], parts[1]);
  }
}

// The text before the character that precedes `at` (the "&" before a
// marker); empty when the marker opens the text.
QString linkQueryBefore(const QString &text, qsizetype at) {
  return text.left(std::max<qsizetype>(0, at - 1));
}

// The text after the marker at `at` and the one character that follows it.
QString linkQueryAfter(const QString &text, qsizetype at, const QString &marker) {
  return text.mid(std::min(text.size(), at + marker.size() + 1));
}

}  // namespace

namespace LinkQueries {

QVariantMap productShareQuery(const QString &query) {
  QVariantMap pairs;
  const qsizetype shareUrl = query.indexOf(kLinkQueryShareUrl);
  if (shareUrl >= 0) {
    const QString tail = linkQueryAfter(query, shareUrl, kLinkQueryShareUrl);
    const qsizetype back = tail.indexOf(kLinkQueryReturn);
    if (back >= 0) {
      pairs.insert(kLinkQueryShareUrl, linkQueryBefore(tail, back));
      pairs.insert(kLinkQueryReturn, linkQueryAfter(tail, back, kLinkQueryReturn));
    }
  }
  linkQueryInsertPairs(shareUrl >= 0 ? linkQueryBefore(query, shareUrl) : query, pairs);
  return pairs;
}

QVariantMap keyModeQuery(const QString &query) {
  QVariantMap pairs;
  const qsizetype back = query.indexOf(kLinkQueryReturn);
  if (back >= 0) pairs.insert(kLinkQueryReturn, linkQueryAfter(query, back, kLinkQueryReturn));
  linkQueryInsertPairs(back >= 0 ? linkQueryBefore(query, back) : query, pairs);
  return pairs;
}

QVariantMap fansShareQuery(const QString &query) {
  QVariantMap pairs;
  const qsizetype image = query.indexOf(kLinkQueryShareImg);
  if (image >= 0) {
    // A "return" before "shareimg" (inside the share address) ends nothing.
    const qsizetype back = query.indexOf(kLinkQueryReturn);
    const qsizetype end = back > image ? back - 1 : query.size();
    linkQueryInsertPairs(query.mid(image, end - image), pairs);
  }
  const qsizetype shareUrl = query.indexOf(kLinkQueryShareUrl);
  if (shareUrl >= 0) {
    const QString tail = linkQueryAfter(query, shareUrl, kLinkQueryShareUrl);
    const qsizetype tailImage = tail.indexOf(kLinkQueryShareImg);
    const qsizetype tailBack = tail.indexOf(kLinkQueryReturn);
    if (tailImage >= 0 && tailBack >= 0) {
      pairs.insert(kLinkQueryShareUrl, linkQueryBefore(tail, tailImage));
      pairs.insert(kLinkQueryReturn, linkQueryAfter(tail, tailBack, kLinkQueryReturn));
    }
  }
  linkQueryInsertPairs(shareUrl >= 0 ? linkQueryBefore(query, shareUrl) : query, pairs);
  return pairs;
}

}  // namespace LinkQueries
