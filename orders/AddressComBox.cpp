/*
 * A one-line combo box: a transparent button over a title label and an arrow image turns every tap
 * into btnClicked, which toggles isShow_, puts the retained table into the box's superview and
 * animates its height between 0 and kListHeight while turning the arrow. The box is the table's
 * own data source and delegate, so rows come straight from dataSources_, each as tall as the box.
 * Choosing a row sets the title, closes the list through btnClicked and only then tells the
 * delegate. When closed, the table stays held by tableView_ but leaves its superview once the
 * closing animation ends.
 */
#include "orders/AddressComBox.h"

#include <QPointer>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tools/ComponentsFactory.h"

namespace {
const QString kCellIdentifier = QStringLiteral("AddressComBoxCell");
// Side of the square arrow image, which build centres vertically: for a box 40 high its y is (40 -
// 15) / 2 = 12.5.
constexpr double kArrowSide = 15;
}  // namespace

// The one-argument form builds with the list's shadow; the isPacke form builds without it.
AddressComBox::AddressComBox(const QRectF &frame, QWidget *parent) : View(frame, parent) { build(true); }

AddressComBox::AddressComBox(const QRectF &frame, bool isPacke, QWidget *parent)
    : View(frame, parent), isPacke_(isPacke) {
  build(false);
}

AddressComBox::~AddressComBox() {
  // The open list lies in the superview; it goes with the box.
  delete tableView_.get();
}

void AddressComBox::build(bool withShadow) {
  const double w = frame().width();
  const double h = frame().height();
  const QColor grey = ComponentsFactory::createColorByHex(QStringLiteral("#666666"));

  // The label stops 15 short of the right edge, where the arrow sits from w - 25 to w - 10.
  titleLabel_ = new Label(QRectF(0, 0, w - 15, h), this);
  titleLabel_->setBackgroundColor(Qt::transparent);
  titleLabel_->setTextColor(grey);
  titleLabel_->setTextAlignment(Qt::AlignHCenter);
  titleLabel_->setText(QStringLiteral("请选择您所在的城市"));

  imageView_ = new ImageView(QRectF(w - 25, (h - kArrowSide) / 2, kArrowSide, kArrowSide), this);
  imageView_->setImage(Image::named(QStringLiteral("down_dark0")));

  // Made after the label and arrow and as large as the box, so it lies over both and takes a tap
  // anywhere on the box.
  button_ = new Button(QRectF(0, 0, w, h), this);
  button_->setBackgroundColor(Qt::transparent);
  button_->addTarget(
      Button::Event::TouchUpInside, [this] { btnClicked(); }, this);

  // Directly under the box, in its superview's coordinates, closed.
  auto *table = new TableView(QRectF(frame().x(), frame().y() + h, w, 0), TableViewStyle::Plain);
  // The x and y are set only here, and btnClicked changes only the height, so the list opens where
  // the box stood when it was built.
  table->setBackgroundColor(Qt::white);
  if (withShadow) {
    table->setShadowColor(Qt::black);
    table->setShadowOffset(QPointF(0, 5));
    table->setShadowOpacity(0.3);
    table->setShadowRadius(10);
  }
  table->setDataSource(this);
  table->setDelegate(this);
  // The table has no parent yet; tableView_ keeps it alive while it is out of every superview, and
  // the destructor deletes it.
  tableView_ = table;
}

void AddressComBox::setLabelToLeft() { titleLabel_->setTextAlignment(Qt::AlignLeft); }

void AddressComBox::reloadTbData() {
  if (TableView *table = tableView_.get()) table->reloadData();
}

void AddressComBox::btnClicked() {
  TableView *table = tableView_.get();
  if (table == nullptr) return;
  // The flag flips first, so a second tap during an animation reverses the direction, and the
  // animation's target follows the new state.
  isShow_ = !isShow_;
  QRectF listFrame = table->frame();
  if (isShow_) {
    // Reloading on each open shows rows set since the last open; the scroll to row 0 runs only
    // when that row exists.
    table->reloadData();
    if (!dataSources_.isEmpty())
      table->scrollToRowAtIndexPath_atScrollPosition_animated(IndexPath::indexPathForRow_inSection(0, 0),
                                                              TableViewScrollPosition::Top, true);
    // Without a superview the table is never attached, but its frame is still animated.
    if (QWidget *superview = parentWidget()) {
      if (auto *view = qobject_cast<View *>(superview)) {
        view->addSubview(table);
      } else {
        table->setParent(superview);
        table->setHidden(false);
      }
      // Raised so the list draws over the siblings that lie below the box.
      table->raise();
    }
    listFrame.setHeight(kListHeight);
  } else {
    listFrame.setHeight(0);
  }
  QPointer<AddressComBox> self(this);
  // A copy of the state at this tap, for the completion to compare with isShow_ when it finally
  // runs.
  const bool opening = isShow_;
  View::animateWithDuration_animations_completion(
      kAnimationSeconds,
      [this, table, listFrame, opening] {
        imageView_->setTransform(opening ? Transform::makeRotation(M_PI) : Transform::identity());
        table->setFrame(listFrame);
      },
      [self, opening](bool) {
        // A tap that opened the list again meanwhile keeps it.
        if (opening || self == nullptr || self->isShow_) return;
        // Runs only for a close whose box still exists and is still closed: after open, close,
        // open within 0.3 s, the close's completion sees isShow_ true and leaves the list in
        // place.
        if (TableView *closed = self->tableView_.get()) closed->removeFromSuperview();
      });
}

int AddressComBox::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

TableViewCell *AddressComBox::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                              const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
  // An index out of range gives an invalid QVariant, hence an empty map and an empty row text.
  const QVariantMap row = dataSources_.value(indexPath.row()).toMap();
  cell->textLabel()->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
  // Rows show "areaName" in either mode; only the title uses "packDesc" in package mode.
  cell->textLabel()->setText(row.value(QStringLiteral("areaName")).toString());
  return cell;
}

double AddressComBox::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                        const IndexPath & /*indexPath*/) {
  // Each row is as tall as the box: a box 40 high shows 300 / 40 = 7.5 rows at once.
  return frame().height();
}

void AddressComBox::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const int index = indexPath.row();
  const QVariantMap row = dataSources_.value(index).toMap();
  // The key depends on isPacke_: "packDesc" in package mode, "areaName" otherwise.
  titleLabel_->setText(
      row.value(isPacke_ ? QStringLiteral("packDesc") : QStringLiteral("areaName")).toString());
  // The list is open while a row can be tapped, so this toggle closes it before the delegate hears
  // of the choice.
  btnClicked();
  // A delegate that has gone away is skipped.
  if (AddressComBoxDelegate *listener = delegate_.get())
    listener->addressComBox_didSelectAtIndex_withData(*this, index, row);
}
