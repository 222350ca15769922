#include "platform/ui/ReusePool.h"

#include "platform/ui/View.h"

void ReusePool::enqueue(View *view, const QString &identifier) {
  view->setHidden(true);
  if (!identifier.isEmpty()) views_[identifier].append(view);
}

View *ReusePool::dequeue(const QString &identifier) {
  const auto pooled = views_.find(identifier);
  if (pooled == views_.end() || pooled->isEmpty()) return nullptr;
  return pooled->takeLast();
}

void ReusePool::remove(View *view, const QString &identifier) {
  if (const auto pooled = views_.find(identifier); pooled != views_.end()) pooled->removeOne(view);
}

void ReusePool::trim(qsizetype limit) {
  for (QList<View *> &views : views_) {
    while (views.size() > limit) {
      View *view = views.takeFirst();
      view->setHidden(true);
      view->deleteLater();
    }
  }
}
