#pragma once

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/Retained.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "tools/FilterViewDelegate.h"

class TextField;
class ViewController;

// The owner of a broadband user form: told of the identity-code buttons and
// of a change of the segments. The owner is a view controller; its view is
// where the form ends editing and shows the package list.
class NewOldUserFiitterViewDelegate : public virtual Trackable {
 public:
  virtual ~NewOldUserFiitterViewDelegate() = default;
  virtual void didClickGetIdentityBtn(Button *sender) = 0;
  virtual void didClickSureIdentityBtn(Button *sender) = 0;
  virtual void segmentAction(SegmentedControl *sender) = 0;
};

// The broadband user form. Detail type 1021: the city and address fields and
// a package button whose list offers ten fixed packages; 1001: the segments
// "新宽带用户" / "老宽带用户" that switch between a new-user block and an
// existing-user block, whose texts getAllInfo gathers. The form sets its own
// height (125 for 1021, 40 for 1001), whatever the frame asked. What is typed
// or chosen stays in the form: nothing checks or sends it.
class NewOldUserFiitterView : public View, public FilterViewDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kNewPhoneTag = 1992,
    kNewCodeTag = 1993,
    kCityTag = 1994,
    kPlaceTag = 1995,
    kNewGetCodeTag = 1996,
    kNewSureTag = 1997,
    kNetNoTag = 1998,
    kOldPhoneTag = 1999,
    kOldCodeTag = 2000,
    kOldGetCodeTag = 2001,
    kOldSureTag = 2002,
    kPackageTag = 2992,
  };
  static constexpr double kRowHeight = 35;
  static constexpr double kRowStep = 40;
  static constexpr int kCountdownSeconds = 35;
  static constexpr int kPackageListType = 3;
  static constexpr int kPackageCount = 10;

  NewOldUserFiitterView(const QRectF &frame, int productDetailType, QWidget *parent = nullptr);

  NewOldUserFiitterViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(NewOldUserFiitterViewDelegate *delegate) { delegate_ = delegate; }

  int type() const { return type_; }
  int offsetY() const { return offset_Y_; }
  SegmentedControl *segment() const { return segment_; }
  View *leftView() const { return leftView_; }
  View *rightView() const { return rightView_; }

  // The blocks the segments switch; nothing in the form sets them.
  View *userNewView() const { return userNewView_.get(); }
  void setUserNewView(View *view) { userNewView_ = view; }
  View *userOldView() const { return userOldView_.get(); }
  void setUserOldView(View *view) { userOldView_ = view; }
  View *userFregementView() const { return userFregementView_.get(); }
  void setUserFregementView(View *view) { userFregementView_ = view; }

  // The action of every button of the form.
  void btnClick(Button *sender);
  // The package list's choice.
  void didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data, int type) override;
  // The ten rows of the package list.
  static QVariantList packageRows();

  // The segments changed: shows the chosen block above the fragment view,
  // then tells the delegate. Blocks not set are skipped.
  void segmentAction(SegmentedControl *sender);
  // The typed texts of the chosen segment's block: index 0 "phone",
  // "identify", "city", "place"; index 1 "netNo", "phone", "identify"; any
  // other index (or no segments) nothing.
  QVariantMap getAllInfo() const;

  // Block builders. The new-user and existing-user blocks are returned, not
  // added; the right view and the package row are built at offsetY.
  View *makeNewUserView(double y);
  View *makeOldUserView(double y);
  void makeRightView();
  void makeNetNoView(View *container);
  void makeidentfyView(View *container);
  View *makePackageView(double y);

 private:
  void makeLeftView();
  void makeAddrssView(View *container);
  void makePkgView(View *container);
  void makeSegmentView();
  // A 35-high bordered text field.
  TextField *makeField(View *container, const QRectF &frame, int tag, const QString &placeholder);
  // The orange "获取验证码" countdown button or the "确定" button beside a field.
  Button *makeCodeButton(View *container, double y, int tag, bool countdown);
  Button *makePackageButton(View *row);
  QString fieldText(int tag) const;
  // The owner's controller and the view to end editing in.
  ViewController *ownerController() const;
  void endOwnerEditing();

  WeakRef<NewOldUserFiitterViewDelegate> delegate_;
  QPointer<SegmentedControl> segment_;
  int type_ = 0;
  int offset_Y_ = 0;
  QPointer<View> leftView_;
  QPointer<View> rightView_;
  Retained<View> userNewView_;
  Retained<View> userOldView_;
  Retained<View> userFregementView_;
};
