#pragma once

#include <QVariantMap>

#include "orders/OrderSeachConditionDelegate.h"
#include "orders/SingleSelectViewDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// The on-site order search form: four fields (order code, receiver's phone,
// customer's ID number, agent id), a row of open states and a row of order
// types, "重置" and "查询". "查询" hands the conditions to the delegate; the
// form talks to no server itself.
class OrderSearchConditionView : public View,
                                 public GestureRecognizerDelegate,
                                 public SingleSelectViewDelegate,
                                 public TextFieldDelegate {
  Q_OBJECT

 public:
  // The views, found again by tag.
  static constexpr int kBoxTag = 111;
  static constexpr int kPhoneFieldTag = 112;
  static constexpr int kOrderCodeFieldTag = 113;
  static constexpr int kCertNumFieldTag = 114;
  static constexpr int kAgentIdFieldTag = 115;

  explicit OrderSearchConditionView(const QRectF &frame, QWidget *parent = nullptr);

  OrderSeachConditionDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(OrderSeachConditionDelegate *delegate) { delegate_ = delegate; }

  // 0 all (initial), 1 not opened, 2 opened.
  int selectOpenStatus() const { return selectOpenStatus_; }
  void setSelectOpenStatus(int status) { selectOpenStatus_ = status; }
  // 0 before any choice, 3 agent orders (same as 0), 1 telephone marketing,
  // 2 centralised opening.
  int selectOrderType() const { return selectOrderType_; }
  void setSelectOrderType(int type) { selectOrderType_ = type; }

  // "重置": ends editing and empties the four fields; the choices stay.
  void reset();
  // "查询": ends editing and hands the conditions to the delegate.
  void search();
  // Ends editing in whichever field edits.
  void hiddenkeyWindows();
  // Empties the four fields.
  void clearMessage();

  void singleSelectViewdidSelectValue(SingleSelectView &row) override;
  // The background tap takes no touch on a button or a text field.
  bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override;
  bool textFieldShouldReturn(TextField &field) override;

 private:
  void layoutContentView();
  // The conditions as "查询" sends them.
  QVariantMap conditions();
  // A 1-point line across `view` at `y`.
  static void insertSeperViewToSuperView_withSeperY(View &view, double y);
  TextField *field(int tag);
  QString fieldText(int tag);

  WeakRef<OrderSeachConditionDelegate> delegate_;
  int selectOpenStatus_ = 0;
  int selectOrderType_ = 0;
};
