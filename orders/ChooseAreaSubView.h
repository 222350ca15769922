#pragma once

#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class Button;

// A scrolling list of the areas AreaManager offers; a tapped area becomes the
// chosen one (tapping the chosen one again clears it) and the list hides.
class ChooseAreaSubView : public View {
  Q_OBJECT

 public:
  // The screen's width by 270 points.
  static QSizeF sizeOfView();

  // Takes the holder's lists as they are now and lays out their rows.
  explicit ChooseAreaSubView(const QRectF &frame, QWidget *parent = nullptr);

  ScrollView *myScrollView() const { return myScrollView_; }
  const QStringList &areaList() const { return areaList_; }
  const QStringList &areaIdList() const { return areaIdList_; }

  // Replaces the scroll view with a new one holding a row per area; the
  // chosen area's name in orange.
  void showAreaList();
  void btnSelectClicked(Button *sender);

 private:
  // Rows only where both lists have an entry.
  qsizetype areaCount() const;

  QPointer<ScrollView> myScrollView_;
  QStringList areaList_;
  QStringList areaIdList_;
};
