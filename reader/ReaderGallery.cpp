/*
 * Registers the reader's device list with the control gallery. addSections adds one section whose
 * builder fills a list with three sample devices. A function-local static makes the registration
 * run once, because the language initializes such a static a single time, even across threads.
 */
#include "reader/ReaderGallery.h"

#include <QVariantMap>

#include "platform/ui/ControlGallery.h"
#include "reader/BLEDeviceListView.h"

namespace {

// The list of found devices with three of them, as a scan lists them.
double readerGalleryDeviceList(View &box) {
  // The list is exactly three rows tall, and that height is returned as the space the section
  // takes.
  constexpr double kHeight = 3 * BLEDeviceListView::kRowHeight;
  auto *list = new BLEDeviceListView(QRectF(0, 0, box.bounds().width(), kHeight), &box);
  list->reloadViewData({QVariantMap{{QStringLiteral("name"), QStringLiteral("KT8000")},
                                    {QStringLiteral("uuid"), QStringLiteral("00:11:22:33:44:55")}},
                        QVariantMap{{QStringLiteral("name"), QStringLiteral("SR-K2")},
                                    {QStringLiteral("uuid"), QStringLiteral("00:11:22:33:44:66")}},
                        QVariantMap{{QStringLiteral("name"), QStringLiteral("Agent Phone")},
                                    {QStringLiteral("uuid"), QStringLiteral("00:11:22:33:44:77")}}});
  return kHeight;
}

}  // namespace

void ReaderGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("BLEDeviceListView"), readerGalleryDeviceList});
    return true;
  }();
  (void)added;
}
