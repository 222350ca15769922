#pragma once

#include <QVariantList>

// Placeholder order records for laying out an order list before the server
// sends real ones.
class OderData {
 public:
  // 20 records; record i holds every field of an order, each valued with the
  // field's name followed by i ("orderId19" in the last).
  static QVariantList shareoderDatas();
};
