/*
 * Filters a scan's devices down to those with a non-empty dictionary, builds the reader pop list
 * sized by count, and closes it deferred.
 */
#include "reader/ReaderChoiceList.h"

#include <QRectF>
#include <QString>

#include "tools/QVRPopListView.h"

namespace ReaderChoiceList {

QVariantList namedDevices(const QVariantList &found) {
  QVariantList readers;
  for (const QVariant &device : found) {
    if (!device.toMap().isEmpty()) readers << device;
  }
  return readers;
}

std::unique_ptr<QVRPopListView> show(const QVariantList &readers, QVRPopListViewDelegate *delegate) {
  // Three readers give 55 × 3 + 50 = 215 points of height.
  const double height = 55.0 * static_cast<double>(readers.size()) + 50;
  auto list = std::make_unique<QVRPopListView>(QRectF(0, 0, 200, height), readers,
                                               QStringLiteral("选择蓝牙读卡器类型"));
  list->setIsTitle(false);
  list->setDelegate(delegate);
  return list;
}

void close(std::unique_ptr<QVRPopListView> &list) {
  if (!list) return;
  list->dissViewClose();
  // Deletion is deferred because close can run from inside the list's own tap; afterwards the
  // pointer is null.
  list.release()->deleteLater();
}

}  // namespace ReaderChoiceList
