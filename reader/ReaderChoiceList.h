#pragma once

#include <QVariantList>
#include <memory>

class QVRPopListView;
class QVRPopListViewDelegate;

// The list the agent picks a card reader from after a scan, as every reader
// screen shows it.
namespace ReaderChoiceList {

// The devices of a scan that have a name: a nameless one comes as an empty
// dictionary and is never offered.
QVariantList namedDevices(const QVariantList &found);
// The pop list "选择蓝牙读卡器类型" of the devices, 200 points wide and 55 per
// device plus 50 high, shown at once; a tapped row goes to the delegate.
std::unique_ptr<QVRPopListView> show(const QVariantList &readers, QVRPopListViewDelegate *delegate);
// Closes the list and lets it go once the tap that chose is over.
void close(std::unique_ptr<QVRPopListView> &list);

}  // namespace ReaderChoiceList
