#pragma once

#include "orders/SingleSelectViewDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/View.h"

class Button;

// One row of radio buttons (tags 100, 101, 102): the open states "全部" 0,
// "未开户" 1, "已开户" 2, or the order types "Tasvel者订单" 3, "电话营销" 1,
// "集中开户" 2. Exactly one button is selected; the row starts on its first.
class SingleSelectView : public View {
  Q_OBJECT

 public:
  static constexpr int kFirstButtonTag = 100;

  // `isOrderType`: the order-type row, else the open-state row.
  SingleSelectView(const QRectF &frame, bool isOrderType, QWidget *parent = nullptr);

  bool isOrderType() const { return isOrderType_; }
  // The chosen button's value: in orderType for the order-type row, in
  // openStatus for the open-state row; the other stays 0.
  int orderType() const { return orderType_; }
  void setOrderType(int orderType) { orderType_ = orderType; }
  int openStatus() const { return openStatus_; }
  void setOpenStatus(int openStatus) { openStatus_ = openStatus; }

  SingleSelectViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SingleSelectViewDelegate *delegate) { delegate_ = delegate; }

  // Adds one radio button.
  void setOneBtnToViewWithFrame_Title_Tag(const QRectF &frame, const QString &title, int tag);
  // A tap on a radio button: selects it unless it already is, keeps its
  // value, unselects the others and tells the delegate.
  void segment(Button &button);

 private:
  void layoutOrderTypeView();
  void layoutOpenStatusView();
  // Selects the first button as a tap would.
  void selectFirstButton();

  bool isOrderType_ = false;
  int orderType_ = 0;
  int openStatus_ = 0;
  WeakRef<SingleSelectViewDelegate> delegate_;
};
