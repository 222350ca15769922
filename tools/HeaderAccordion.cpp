/*
 * Stateless helpers over a caller-owned map of headings keyed by section: headerFor makes or
 * reuses a heading, and toggle flips the tapped one and closes the rest, both colouring titles
 * through setOpen. The QPointer values go null when a heading is deleted, which toggle skips and
 * headerFor treats as missing.
 */
#include "tools/HeaderAccordion.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

void HeaderAccordion::setOpen(MyHeader &header, bool open) {
  header.setIsOpen(open);
  header.textLabel()->setTextColor(open ? openTitleColor() : closedTitleColor());
}

void HeaderAccordion::toggle(MyHeader &tapped, const Headers &headers,
                             const std::function<void(int section)> &reload) {
  setOpen(tapped, !tapped.isOpen());
  if (reload) reload(static_cast<int>(tapped.section()));
  // Every heading made so far, not only the numbers below their count: a
  // table may have made the heading of section 5 before that of section 2.
  for (const QPointer<MyHeader> &other : headers) {
    if (other.isNull() || other.data() == &tapped || !other->isOpen()) continue;
    setOpen(*other, false);
    if (reload) reload(static_cast<int>(other->section()));
  }
}

MyHeader *HeaderAccordion::headerFor(Headers &headers, int section, MyHeaderDelegate *delegate,
                                     const QString &title) {
  // A missing key and a deleted heading both give null here, so either way a fresh heading is made
  // and stored.
  MyHeader *header = headers.value(section).data();
  if (header == nullptr) {
    header = new MyHeader(QStringLiteral("MyHeader"));
    header->setDelegate(delegate);
    header->textLabel()->setFont(Font::systemFont(14));
    header->textLabel()->setTextColor(closedTitleColor());
    headers.insert(section, header);
  }
  header->textLabel()->setText(title);
  header->setSection(section);
  return header;
}
