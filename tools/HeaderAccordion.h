#pragma once

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

#include "tools/MyHeader.h"

// Tables whose sections open one at a time under MyHeader headings, the
// heading's title orange while its section is open.
class HeaderAccordion {
 public:
  using Headers = QMap<int, QPointer<MyHeader>>;

  static QColor openTitleColor() { return QColor(255, 128, 0); }
  static QColor closedTitleColor() { return QColor(Qt::black); }

  // Flips the tapped heading and closes every other open one of `headers`,
  // whatever its section number. `reload` is called for each section whose
  // heading changed, the tapped one first.
  static void toggle(MyHeader &tapped, const Headers &headers, const std::function<void(int section)> &reload);
  // The heading of `section`: made once, closed, with `delegate`, and kept
  // in `headers`; each time titled afresh and told its section.
  static MyHeader *headerFor(Headers &headers, int section, MyHeaderDelegate *delegate, const QString &title);
  // Opens or closes one heading, with its title's colour.
  static void setOpen(MyHeader &header, bool open);
};
