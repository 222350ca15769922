#pragma once

#include <QString>
#include <QVariantMap>

// The dictionaries that the partner pages' links carry, read from a link's
// query after its percent escapes are decoded. Each reader looks for the
// first occurrence of its markers ("shareurl", "return", "shareimg"), even
// inside a value, and steps over the one "=" or "&" the layout puts beside
// each. Pairs are split at "&", each piece at "="; the value stops at the
// next "=" and a piece without "=" is skipped. Every value is a QString.
namespace LinkQueries {

// "<pairs>&shareurl=<share address>&return=<return address>": the pairs,
// "shareurl" and "return". The two addresses are kept only when "return"
// follows "shareurl"; a leading pair of the same name replaces an address.
QVariantMap productShareQuery(const QString &query);

// "<pairs>&return=<return address>": the pairs and "return" (everything
// after the first "return", to the end).
QVariantMap keyModeQuery(const QString &query);

// "<pairs>&shareurl=<share address>&shareimg=<image>&<more pairs>&return=<return address>":
// the pairs from "shareimg" on, then "shareurl" and "return" (kept only when
// both "shareimg" and "return" follow "shareurl"), then the leading pairs,
// each replacing what came before. Without a "return" after "shareimg" the
// pairs from "shareimg" on run to the end of the query.
QVariantMap fansShareQuery(const QString &query);

}  // namespace LinkQueries
