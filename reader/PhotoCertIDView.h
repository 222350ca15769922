#pragma once

#include <QString>

#include "platform/ui/View.h"

// The customer's identity on the opening screen: name, ID number and address
// on captioned rows over an orange-framed box. A row shows only when its
// value is known; the box shows exactly when the address is known. Parts are
// found by tag.
class PhotoCertIDView : public View {
  Q_OBJECT

 public:
  enum Tag {
    kIdCaptionTag = 101,
    kIdValueTag = 102,
    kNameCaptionTag = 103,
    kNameValueTag = 104,
    kAddressCaptionTag = 105,
    kAddressValueTag = 106,
    kBoxTag = 107,
  };
  static constexpr double kBoxWidth = 275;
  static constexpr double kBoxHeight = 110;

  explicit PhotoCertIDView(const QRectF &frame, QWidget *parent = nullptr);

  // The opening screen's orange: the box's border, the texts, the buttons.
  static QColor orange();

  // Fills the rows; an empty value hides its row (and, for any of them, the
  // box, which the address shows again when it comes last and is given).
  void reloadViewDataID_Name_Address(const QString &idNum, const QString &name, const QString &address);

 private:
  void layoutContentView();
  void showRow(int captionTag, int valueTag, const QString &value);
};
