#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "platform/Timer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

class Button;

// The view of one home module. Its type (0 to 8) picks the layout: a banner
// that turns by itself, an icon grid whose last cell leads to the module
// grid, rows and blocks of pictures with an optional title row, one wide
// picture, or nothing. Every item is a button with a picture and a link; a
// tap hands the link to the link router.
//
// The module view has the tag (type + 1) * 1000, item i the module's tag +
// i + 1 (in the icon grid its cell does, and the icon inside it).
class MainViewModelsInit : public View, public ScrollViewDelegate {
  Q_OBJECT

 public:
  // Inside a banner: its scroll view and page control.
  static constexpr int kBannerScrollViewTag = 2000;
  static constexpr int kBannerPageControlTag = 2100;
  static constexpr double kBannerInterval = 3.0;
  static constexpr double kTitleRowHeight = 44;
  static constexpr double kBandHeight = 10;
  static constexpr const char *kMoreLink = "gotoMore";

  // Lays out the module for its type; a type outside 0 to 8 leaves an empty
  // view with its tag.
  MainViewModelsInit(const QRectF &frame, const QVariantMap &module, View *parent = nullptr);
  ~MainViewModelsInit() override;

  // "type" as an integer: a number, or a text that starts with one; absent
  // or anything else counts as 0.
  static qint64 moduleType(const QVariantMap &module);
  // The link an item button carries; empty when it has none.
  static QString linkOfButton(const Button *button);

  void initModelViewType_0(const QVariantMap &module);
  void initModelViewType_1(const QVariantMap &module);
  void initModelViewType_2(const QVariantMap &module);
  void initModelViewType_3(const QVariantMap &module);
  void initModelViewType_4(const QVariantMap &module);
  void initModelViewType_5(const QVariantMap &module);
  void initModelViewType_6(const QVariantMap &module);
  void initModelViewType_7(const QVariantMap &module);
  void initModelViewType_8(const QVariantMap &module);

  // The banner's step: shows the next page, or after the last one jumps back
  // to the first without animation.
  void changePage(Timer &timer);
  // After a swipe the banner goes on from the page it rests on.
  void scrollViewDidEndDecelerating(ScrollView &scrollView) override;
  // An item's tap: its link to the router, or an alert when it has none.
  void clickAction(Button *button);

  // The banner's repeating timer; null for other types and once stopped.
  Timer *timer() const { return timer_; }
  // The page the banner's next step shows.
  int currentPage() const { return currentPage_; }

 protected:
  bool event(QEvent *event) override;

 private:
  // A button for item `index` with its tag, link and picture.
  Button *itemButton(const QRectF &frame, int index, const QVariant &item);
  // Adds the title row when the module has a name; answers its height.
  float addTitleRow(const QVariantMap &module);
  void addBand();
  void stopTimer();

  QPointer<Timer> timer_;
  int currentPage_ = 0;
};
