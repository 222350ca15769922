/*
 * Lays out the identity panel: a grey, orange-framed box and three caption/value rows, all hidden
 * at first and found later by tag. Filling the panel shows or hides each row by whether its value
 * is empty. Because every row also sets the box's visibility, the last row handled (the address)
 * decides whether the box shows.
 */
#include "reader/PhotoCertIDView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tools/ComponentsFactory.h"

namespace {

Label *photoCertIdLabel(const QRectF &frame, int tag, Qt::Alignment alignment) {
  auto *label = new Label(frame);
  label->setTag(tag);
  label->setFont(Font::systemFont(13));
  label->setTextColor(PhotoCertIDView::orange());
  label->setBackgroundColor(Qt::transparent);
  label->setTextAlignment(alignment | Qt::AlignVCenter);
  label->setHidden(true);
  return label;
}

}  // namespace

QColor PhotoCertIDView::orange() { return ComponentsFactory::createColorByHex(QStringLiteral("#F96C00")); }

PhotoCertIDView::PhotoCertIDView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  layoutContentView();
}

void PhotoCertIDView::layoutContentView() {
  // Centres the box: with a width of 320 its left edge is at (320 − 275) / 2 = 22.5.
  const double left = (width() - kBoxWidth) / 2;
  auto *box = new View(QRectF(left, 0, kBoxWidth, kBoxHeight));
  box->setTag(kBoxTag);
  box->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#EBEBEB")));
  box->setBorderWidth(1);
  box->setBorderColor(PhotoCertIDView::orange());
  box->setCornerRadius(6);
  box->setHidden(true);
  addSubview(box);

  // Rows are 32 points apart; captions are 70 wide and right-aligned, and values start 75 to the
  // right of the caption, 200 wide.
  const struct {
    double y;
    int captionTag;
    int valueTag;
    const char *caption;
  } rows[] = {
      {0, kNameCaptionTag, kNameValueTag, "机主姓名:"},
      {32, kIdCaptionTag, kIdValueTag, "身份证号:"},
      {64, kAddressCaptionTag, kAddressValueTag, "证件地址:"},
  };
  for (const auto &row : rows) {
    Label *caption = photoCertIdLabel(QRectF(left, row.y, 70, 30), row.captionTag, Qt::AlignRight);
    caption->setText(QString::fromUtf8(row.caption));
    addSubview(caption);
    if (row.valueTag == kAddressValueTag) {
      // The address may run over several lines.
      auto *address = new TextView(QRectF(left + 75, row.y, 200, 100));
      address->setTag(kAddressValueTag);
      address->setEditable(false);
      address->setFont(Font::systemFont(13));
      address->setTextColor(PhotoCertIDView::orange());
      address->setBackgroundColor(Qt::transparent);
      address->setHidden(true);
      addSubview(address);
    } else {
      addSubview(photoCertIdLabel(QRectF(left + 75, row.y, 200, 30), row.valueTag, Qt::AlignLeft));
    }
  }
}

void PhotoCertIDView::reloadViewDataID_Name_Address(const QString &idNum, const QString &name,
                                                    const QString &address) {
  showRow(kIdCaptionTag, kIdValueTag, idNum);
  showRow(kNameCaptionTag, kNameValueTag, name);
  showRow(kAddressCaptionTag, kAddressValueTag, address);
}

void PhotoCertIDView::showRow(int captionTag, int valueTag, const QString &value) {
  const bool hidden = value.isEmpty();
  viewWithTag(captionTag)->setHidden(hidden);
  // Each call overwrites the box's visibility, so only the last call of
  // reloadViewDataID_Name_Address decides it.
  viewWithTag(kBoxTag)->setHidden(hidden);
  View *shown = viewWithTag(valueTag);
  shown->setHidden(hidden);
  if (hidden) return;
  // The address value is a TextView and the others are Labels, so the matching setter is chosen by
  // cast.
  if (auto *label = qobject_cast<Label *>(shown)) {
    label->setText(value);
  } else if (auto *text = qobject_cast<TextView *>(shown)) {
    text->setText(value);
  }
}
