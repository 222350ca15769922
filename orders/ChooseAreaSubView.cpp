/*
 * Shows a scrolling list of area names copied once from AreaManager at construction, with one
 * ChooseCellSubView row per area. Each row's select button carries its row index as a tag. A tap
 * looks that index up in the copied lists, toggles AreaManager's chosen name and id, and hides the
 * view. The lists are never refreshed afterwards, so showAreaList always redraws the same copy.
 */
#include "orders/ChooseAreaSubView.h"

#include <algorithm>

#include "orders/AreaManager.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tools/ChooseCellSubView.h"

QSizeF ChooseAreaSubView::sizeOfView() { return {ScreenMetrics::width(), 270}; }

ChooseAreaSubView::ChooseAreaSubView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      areaList_(AreaManager::shareInstance().areaList()),
      areaIdList_(AreaManager::shareInstance().areaIdList()) {
  showAreaList();
}

// Names and ids are paired by index. With 3 names and 2 ids only 2 rows are built, and a tag of 2
// is rejected on tap.
qsizetype ChooseAreaSubView::areaCount() const { return std::min(areaList_.size(), areaIdList_.size()); }

void ChooseAreaSubView::showAreaList() {
  // A second call drops the old scroll view first, so rows are never stacked twice.
  if (myScrollView_) myScrollView_->removeFromSuperview();
  myScrollView_ = new ScrollView(bounds());
  myScrollView_->setShowsVerticalScrollIndicator(false);
  addSubview(myScrollView_);

  const AreaManager &holder = AreaManager::shareInstance();
  const QSizeF rowSize = ChooseCellSubView::sizeOfView();
  double y = 0;
  for (qsizetype i = 0; i < areaCount(); ++i) {
    auto *row = new ChooseCellSubView(QRectF(QPointF(0, y), rowSize));
    row->lblTttle()->setText(areaList_.at(i));
    // The chosen row is matched by id, not by name, and is coloured only while AreaManager holds
    // an id.
    if (holder.hasAreaId() && areaIdList_.at(i) == holder.areaId())
      row->lblTttle()->setTextColor(QColor::fromRgbF(1, 0.4f, 0));
    Button *select = row->btnSelect();
    select->setTag(static_cast<int>(i));
    select->addTarget(
        Button::Event::TouchUpInside, [this, select] { btnSelectClicked(select); }, this);
    myScrollView_->addSubview(row);
    y += rowSize.height();
  }
  myScrollView_->setContentSize(QSizeF(width(), y));
}

void ChooseAreaSubView::btnSelectClicked(Button *sender) {
  if (sender == nullptr) return;
  const int index = sender->tag();
  if (index < 0 || index >= areaCount()) return;
  const QString name = areaList_.at(index);
  const QString areaId = areaIdList_.at(index);
  AreaManager &holder = AreaManager::shareInstance();
  // The check is on the name: tapping the area already chosen clears both name and id, and any
  // other tap replaces both.
  if (holder.hasAreaName() && holder.areaName() == name) {
    holder.setAreaName(std::nullopt);
    holder.setAreaId(std::nullopt);
  } else {
    holder.setAreaName(name);
    holder.setAreaId(areaId);
  }
  setHidden(true);
}
