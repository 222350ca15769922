#pragma once

#include <QHash>
#include <QList>
#include <QString>

class View;

// The views of a scrolling list that went out of sight, kept hidden by reuse
// identifier until the list hands them out again for other content. The list
// owns the views; the pool only holds on to them.
class ReusePool {
 public:
  // Hides the view and keeps it under the identifier. A view without an
  // identifier is only hidden: nobody asks for it again by name.
  void enqueue(View *view, const QString &identifier);
  // The view kept last under the identifier, out of the pool; nothing when
  // none waits.
  View *dequeue(const QString &identifier);
  // Out of the pool without being handed out (a screen showing a view it
  // kept while the view waited here).
  void remove(View *view, const QString &identifier);
  // Deletes the views kept longest beyond `limit` per identifier.
  void trim(qsizetype limit);

 private:
  QHash<QString, QList<View *>> views_;
};
