/*
 * A drop-down box: defaultSettings builds a transparent full-size button holding the title and
 * arrow, plus a zero-height table placed just under the box in supView's coordinates. The box is
 * the table's data source and delegate, with rows taken from titlesList_ entries' "areaName". A
 * tap first closes other open boxes of the same form, then animates this list open (limited by the
 * screen bottom) or shut. Each completion sets isOpen_ and turns the arrow half a turn. A choice
 * sets the title, closes the list and informs the delegate. defaultSettings must run before taps,
 * after supView and arrowImgName_ are set.
 */
#include "tools/ComBoxView.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Transform.h"
#include "tools/ComponentsFactory.h"

namespace {
const QString kComBoxCellIdentifier = QStringLiteral("cellIndentifier");
const QString kComBoxPrompt = QStringLiteral("点击选择地址");
constexpr int kComBoxCellLabelTag = 1000;
constexpr double kComBoxArrowSide = 10;
constexpr double kComBoxTitleFont = 16;

QColor comBoxTextColor() { return ComponentsFactory::createColorByHex(QStringLiteral("#666666")); }
QColor comBoxBorderColor() { return QColor(219, 217, 216); }

QString comBoxRowText(const QVariantList &rows, qsizetype index) {
  // value() gives an empty entry for an out-of-range index, so such a row reads as an empty
  // string.
  return rows.value(index).toMap().value(QStringLiteral("areaName")).toString();
}
}  // namespace

ComBoxView::ComBoxView(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

ComBoxView::~ComBoxView() {
  // The list lies in supView, beside the box; it goes with the box.
  delete listTable_.get();
}

TableView *ComBoxView::listTable() const { return listTable_.get(); }

void ComBoxView::defaultSettings() {
  const QRectF box = frame();
  const double w = box.width();
  const double h = box.height();

  auto *button = new Button(QRectF(0, 0, w, h), this);
  button->setBackgroundColor(Qt::transparent);
  button->addTarget(
      Button::Event::TouchUpInside, [this] { tapAction(); }, this);

  // The title stops 17 points short of the right edge, leaving room for the arrow placed at w −
  // 12.
  titleLabel_ = new Label(QRectF(0, 0, w - 17, h), button);
  titleLabel_->setFont(Font::systemFont(kComBoxTitleFont));
  titleLabel_->setTextColor(comBoxTextColor());
  titleLabel_->setBackgroundColor(Qt::transparent);
  titleLabel_->setTextAlignment(Qt::AlignLeft);

  arrow_ =
      new ImageView(QRectF(w - 12, (h - kComBoxArrowSide) / 2, kComBoxArrowSide, kComBoxArrowSide), button);
  // The arrow picture is read once here, so the name has to be set before defaultSettings.
  arrow_->setImage(Image::named(arrowImgName_));

  isOpen_ = false;

  // Directly under the box, in supView's coordinates, closed.
  auto *table = new TableView(QRectF(box.x(), box.y() + h, w, 0), TableViewStyle::Plain);
  table->setSeparatorStyle(TableViewSeparatorStyle::None);
  table->setDataSource(this);
  table->setDelegate(this);
  table->setBorderWidth(0.5);
  table->setBorderColor(comBoxBorderColor());
  listTable_ = table;
  // Without a supView the table is not added to anything at this point.
  if (View *form = supView()) form->addSubview(table);

  titleLabel_->setText(kComBoxPrompt);
}

void ComBoxView::closeOtherCombox() {
  View *form = supView();
  if (form == nullptr) return;
  // The boxes of one form share it as their supView, wherever the form keeps them.
  const QList<ComBoxView *> boxes = form->findChildren<ComBoxView *>();
  for (ComBoxView *other : boxes) {
    if (other == this || other->supView() != form || !other->isOpen_) continue;
    TableView *table = other->listTable_.get();
    if (table == nullptr) continue;
    QRectF shut = table->frame();
    shut.setHeight(0);
    // The completion runs later, so it holds a QPointer and returns early if the box has been
    // destroyed by then.
    QPointer<ComBoxView> closing(other);
    View::animateWithDuration_animations_completion(
        kAnimationSeconds, [table, shut] { table->setFrame(shut); },
        [closing](bool) {
          if (closing == nullptr) return;
          // A closed list is taken out of the form, and the next opening adds it back.
          if (TableView *list = closing->listTable_.get()) list->removeFromSuperview();
          closing->isOpen_ = false;
          if (closing->arrow_ != nullptr)
            closing->arrow_->setTransform(closing->arrow_->transform().rotatedBy(M_PI));
        });
  }
}

void ComBoxView::tapAction() {
  // Others are closed first so that at most one list of a form is open.
  closeOtherCombox();
  TableView *table = listTable_.get();
  if (table == nullptr) return;
  QPointer<ComBoxView> self(this);
  QRectF listFrame = table->frame();
  if (isOpen_) {
    listFrame.setHeight(0);
    View::animateWithDuration_animations_completion(
        kAnimationSeconds, [table, listFrame] { table->setFrame(listFrame); },
        [self](bool) {
          if (self == nullptr) return;
          if (TableView *list = self->listTable_.get()) list->removeFromSuperview();
          self->isOpen_ = false;
          if (self->arrow_ != nullptr) self->arrow_->setTransform(self->arrow_->transform().rotatedBy(M_PI));
        });
    return;
  }
  answered_ = false;  // a new opening takes a new choice
  // A table height of zero or less falls back to kDefaultListHeight.
  const double wanted = tableHeight_ > 0 ? tableHeight_ : kDefaultListHeight;
  // Never past the bottom of the screen.
  listFrame.setHeight(std::clamp(ScreenMetrics::height() - listFrame.y(), 0.0, wanted));
  View::animateWithDuration_animations_completion(
      kAnimationSeconds,
      [this, table, listFrame] {
        // Reloaded inside the animation block so the rows are present before the list grows.
        table->reloadData();
        if (!titlesList_.isEmpty())
          table->scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath::indexPathForRow_inSection(0, 0),
                                                                  TableViewScrollPosition::Top, true);
        // The table is added back here because closing removed it; raise puts it above the form's
        // other views.
        if (View *form = supView()) form->addSubview(table);
        table->raise();
        table->setFrame(listFrame);
      },
      [self](bool) {
        if (self == nullptr) return;
        // isOpen_ changes only when the animation ends, so a second tap during the opening still
        // sees the list as closed.
        self->isOpen_ = true;
        if (self->arrow_ != nullptr) self->arrow_->setTransform(self->arrow_->transform().rotatedBy(M_PI));
      });
}

void ComBoxView::reloadData() {
  if (TableView *table = listTable_.get()) table->reloadData();
  // The title shows the defaultIndex_ row, or empty text if that index has no entry.
  if (titleLabel_ != nullptr) titleLabel_->setText(comBoxRowText(titlesList_, defaultIndex_));
}

void ComBoxView::deSelectedRow() {
  TableView *table = listTable_.get();
  if (table == nullptr) return;
  if (const std::optional<IndexPath> selected = table->indexPathForSelectedRow())
    table->deselectRowAtIndexPath_animated(*selected, true);
}

int ComBoxView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(titlesList_.size());
}

TableViewCell *ComBoxView::tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kComBoxCellIdentifier);
  if (cell == nullptr) {
    const double w = frame().width();
    const double h = frame().height();
    cell = new TableViewCell(TableViewCellStyle::Default, kComBoxCellIdentifier);
    cell->setBackgroundColor(Qt::transparent);
    // Cell subviews are sized from the box's frame at the time the cell is created; a reused cell
    // keeps those sizes.
    auto *label = new Label(QRectF(2, 0, w - 4, h));
    label->setTag(kComBoxCellLabelTag);
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(comBoxTextColor());
    label->setTextAlignment(Qt::AlignLeft);
    label->setFont(Font::systemFont(kComBoxTitleFont));
    cell->contentView()->addSubview(label);
    auto *line = new View(QRectF(0, h - 0.5, w, 0.5));
    line->setBackgroundColor(comBoxBorderColor());
    cell->contentView()->addSubview(line);
  }
  // The text is set on every call, since a reused cell still holds the previous row's text.
  if (auto *label = qobject_cast<Label *>(cell->viewWithTag(kComBoxCellLabelTag)))
    label->setText(comBoxRowText(titlesList_, indexPath.row()));
  cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
  return cell;
}

double ComBoxView::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                     const IndexPath & /*indexPath*/) {
  // Every row is as tall as the box itself.
  return frame().height();
}

void ComBoxView::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // A tap while the list closes after a choice: the choice stands.
  if (answered_) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    return;
  }
  answered_ = true;
  const int index = indexPath.row();
  const QVariantMap row = titlesList_.value(index).toMap();
  if (titleLabel_ != nullptr) titleLabel_->setText(comBoxRowText(titlesList_, index));
  // Marked open first, so the tap closes the list whatever its state.
  isOpen_ = true;
  tapAction();
  QPointer<ComBoxView> self(this);
  if (ComBoxViewDelegate *listener = delegate_.get())
    listener->comBoxView_didSelectAtIndex_withData(*this, index, row);
  // The delegate may have closed the form, and the box with it.
  if (self == nullptr) return;
  // Rows are deselected after kDeselectDelaySeconds, converted to milliseconds; this is only
  // scheduled if the delegate did not destroy the box.
  Dispatch::after(static_cast<int>(kDeselectDelaySeconds * 1000), this, [this] { deSelectedRow(); });
}
