#pragma once

#include "orders/SectionClickViewDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

class GestureRecognizer;

// The header of one on-site order, 84 points high: the order code (copyable),
// the open state, the buttons "流程", "开卡", "闭单" and "填写备注" (the last
// two always hidden) and the arrow that shows whether the order is open. A
// tap outside the buttons flips the open flag.
class SectionClickView : public View, public GestureRecognizerDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 84;
  // The parts, found by tag.
  enum Tag {
    kOrderCodeTag = 101,
    kOpenStateTag = 102,
    kIconTag = 103,
    kPhotoTag = 104,
    kArrowTag = 105,
    kPanelTag = 106,
    kCloseOrderTag = 107,
    kRemarksTag = 108,
  };

  SectionClickView(const QRectF &frame, bool isOpen, QWidget *parent = nullptr);

  bool isOpen() const { return isOpen_; }
  void setIsOpen(bool isOpen) { isOpen_ = isOpen; }
  SectionClickViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SectionClickViewDelegate *delegate) { delegate_ = delegate; }

  // Fills the header: the order code, the open-state text ("已开户" hides
  // "开卡"), whether the icon shows, and the order state name ("订单关闭"
  // hides "开卡" too).
  void reloadSectionViewWithOrderID_orderType_arrowStatus_orderStat(const QString &orderId,
                                                                    const QString &orderType,
                                                                    bool arrowStatus,
                                                                    const QString &orderStat);

  // The tap and the four buttons.
  void handleSectionTap(GestureRecognizer &recognizer);
  void lookFlow();
  void photoClicked();
  void remarks();
  void closeOrder();

  // The image turned by 180° (orientation 1), 90° (2) or 270° (3); any
  // other orientation leaves it as it is.
  static Image image_rotation(const Image &image, int orientation);

 private:
  void layoutSectionView();

  bool isOpen_ = false;
  WeakRef<SectionClickViewDelegate> delegate_;
};
