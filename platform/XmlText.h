#pragma once

#include <QString>

// What an XML 1.0 document can carry as text. Writers that put outside text
// (card data, typed keys) into XML leave out the rest, so that one stray
// control character cannot make the whole document unreadable.
namespace XmlText {

// Whether XML 1.0 can hold the character, as text or as a reference: tab,
// line feed and carriage return of the C0 controls, and no U+FFFE or U+FFFF.
bool canHold(char32_t c);

// The text without the characters XML 1.0 cannot hold; a lone surrogate
// counts as U+FFFD. Nothing is escaped.
QString heldOnly(const QString &text);

}  // namespace XmlText
