/*
 * Builds a horizontally scrolling row of equal cells inside an inner ScrollView that this view
 * owns and replaces on each layout. layoutPhotoView sizes the content from the caption count, or
 * from the picture count when there are no captions, and every fill method returns at once if no
 * inner view exists yet. Cells follow one of two geometries: gapCell spaces them by gap(), and
 * insetCell by the fixed kStripInset. Labels send taps to tcLabelAction1, which passes them to the
 * delegate. The inner view's scroll callbacks arrive here and are funnelled through reportScroll.
 */
#include "tools/PhotoScrollView.h"

#include <optional>

#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tools/RemoteImageView.h"
#include "tools/UITCLabel.h"

namespace {

constexpr int kStripPictureTag = 500;
constexpr int kStripLabelTag = 100;
constexpr double kStripInset = 3;

// An entry's text; nothing for an entry that is no text (a view, a null).
std::optional<QString> stripText(const QVariant &entry) {
  // Only a real QString counts; numbers, byte arrays and invalid variants all give nullopt, which
  // callers turn into an empty caption.
  if (entry.typeId() != QMetaType::QString) return std::nullopt;
  return entry.toString();
}

// An entry's view, when it is one.
View *stripView(const QVariant &entry) {
  // The flag check keeps value() away from variants that hold no QObject pointer; qobject_cast
  // then yields null for any QObject that is not a View.
  if (!(entry.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
  return qobject_cast<View *>(entry.value<QObject *>());
}

// The entry at the index, or nothing past the end.
QVariant stripEntry(const QVariantList &list, qsizetype index) {
  // An invalid QVariant past the end reaches stripText as a non-string, so a short caption list
  // leaves the later cells blank.
  return index < list.size() ? list.at(index) : QVariant();
}

ImageView *stripPicture(const QRectF &frame, const QVariant &name, int tag) {
  auto *picture = new ImageView(frame);
  // Non-text names leave the picture empty, though it still gets its frame and tag.
  if (const std::optional<QString> text = stripText(name)) picture->setImage(Image::named(*text));
  picture->setTag(tag);
  return picture;
}

}  // namespace

// photoViewFrame_ starts as the construction frame; layoutPhotoView takes only its width for the
// inner scroll view.
PhotoScrollView::PhotoScrollView(const QRectF &frame, QWidget *parent) : View(frame, parent), photoViewFrame_(frame) {
  setBackgroundColor(Qt::black);
}

PhotoScrollView::~PhotoScrollView() = default;

void PhotoScrollView::layoutPhotoView() {
  const qsizetype cells = textArr_.isEmpty() ? photoNameArr_.size() : textArr_.size();
  // Example: four cells, photoWidth 96 and colSpan 0 (so gap 3) give 4 × 99 − 3 = 393, with no
  // trailing gap.
  contentWidth_ = static_cast<float>(cells) * (gap() + photoWidth_) - gap();
  // Removes the scroll view from an earlier layout so repeated calls do not stack strips; on the
  // first call the pointer is null and delete does nothing.
  delete photoScrollView_.data();
  auto *inner = new ScrollView(QRectF(0, 0, photoViewFrame_.width(), photoViewHeight_));
  inner->setBackgroundColor(Qt::transparent);
  inner->setContentSize(QSizeF(contentWidth_, photoViewHeight_));
  // Makes this object receive the inner view's scroll callbacks, which end in reportScroll.
  inner->setDelegate(this);
  inner->setShowsVerticalScrollIndicator(false);
  inner->setShowsHorizontalScrollIndicator(true);
  photoScrollView_ = inner;
  addSubview(inner);
}

QRectF PhotoScrollView::gapCell(qsizetype index) const {
  const double step = gap() + photoWidth_;
  // Example: with width 96 and gap 3, cell 2 starts at x = 2 × 99 = 198.
  return QRectF(static_cast<double>(index) * step, 0, photoWidth_, photoViewHeight_);
}

QRectF PhotoScrollView::insetCell(qsizetype index) const {
  // Uses kStripInset rather than colSpan, so each cell is preceded by 3 points. Cell 2 at width 96
  // starts at x = 3 + 2 × 99 = 201.
  return QRectF(kStripInset + static_cast<double>(index) * (photoWidth_ + kStripInset), 0, photoWidth_,
                photoViewHeight_);
}

UITCLabel *PhotoScrollView::newCellLabel(const QRectF &frame, int index, int tag) {
  auto *label = new UITCLabel(frame);
  label->setTag(tag);
  label->setUserInteractionEnabled(true);
  // Every label's taps go to tcLabelAction1 and tcLabelAction2 on this strip, with the cell index
  // as the second argument.
  label->LineNum_ColumnNum_target_action1_action2(
      0, index, this, [this](UITCLabel &sender) { tcLabelAction1(sender); },
      [this](UITCLabel &sender) { tcLabelAction2(sender); });
  return label;
}

void PhotoScrollView::fillData() {
  if (!photoScrollView_) return;
  for (qsizetype i = 0; i < photoNameArr_.size(); ++i) {
    const QRectF cell = gapCell(i);
    // Picture tags here run from kStripPictureTag + 1 upward, one per cell; the other fills reuse
    // the bare tag.
    photoScrollView_->addSubview(stripPicture(cell, photoNameArr_.at(i), kStripPictureTag + 1 + int(i)));
    // The label shares the picture's frame and is added after it, so it lies on top as the caption
    // and tap target.
    UITCLabel *label = newCellLabel(cell, int(i), kStripLabelTag + int(i));
    label->setBackgroundColor(Qt::transparent);
    if (!textArr_.isEmpty()) {
      const QVariant entry = stripEntry(textArr_, i);
      // A view entry goes inside the label; anything else becomes its text, which is empty for
      // non-strings.
      if (View *view = stripView(entry)) {
        label->addSubview(view);
      } else {
        label->setText(stripText(entry).value_or(QString()));
      }
    }
    const bool selected = firstSelected_ && i == 0;
    // Only cell 0 can be selected, and only when firstSelected_ is set. Other cells use
    // textColor_, or white while that colour is still the default invalid QColor.
    label->setTextColor(selected ? textSelectedColor_ : (textColor_.isValid() ? textColor_ : QColor(Qt::white)));
    label->setIsSelected(selected);
    label->setFont(font_);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    photoScrollView_->addSubview(label);
  }
  // Hides the owner's right arrow when all the cells fit within the inner view's width. Example:
  // 393 wide in a 320 frame leaves it shown.
  if (rightArrow_ && contentWidth_ <= photoScrollView_->frame().width()) rightArrow_->setHidden(true);
}

void PhotoScrollView::fillImage() {
  if (!photoScrollView_) return;
  for (qsizetype i = 0; i < photoNameArr_.size(); ++i) {
    const QRectF cell = insetCell(i);
    photoScrollView_->addSubview(stripPicture(cell, photoNameArr_.at(i), kStripPictureTag));
  }
}

void PhotoScrollView::fillRemoteImage(const QString &defaultImage) {
  if (!photoScrollView_) return;
  for (qsizetype i = 0; i < photoNameArr_.size(); ++i) {
    const QRectF cell = insetCell(i);
    auto *picture = new RemoteImageView(cell, QString(), defaultImage);
    picture->setTag(kStripPictureTag);
    photoScrollView_->addSubview(picture);
    // Entries that are not text get no load call and keep what the constructor set up with
    // defaultImage.
    if (const std::optional<QString> address = stripText(photoNameArr_.at(i))) {
      picture->loadImageNamed_isRomate(*address, true);
    }
  }
}

void PhotoScrollView::fillLabel() {
  if (!photoScrollView_) return;
  for (qsizetype i = 0; i < photoNameArr_.size(); ++i) {
    const QRectF cell = insetCell(i);
    UITCLabel *label = newCellLabel(cell, int(i), kStripLabelTag + int(i));
    label->setBackgroundColor(Qt::transparent);
    // Text only; view entries in textArr are ignored here.
    if (!textArr_.isEmpty()) label->setText(stripText(stripEntry(textArr_, i)).value_or(QString()));
    photoScrollView_->addSubview(label);
  }
}

void PhotoScrollView::fillView() {
  if (!photoScrollView_) return;
  // Iterates over textArr rather than photoNameArr, and tags each label with its bare index.
  for (qsizetype i = 0; i < textArr_.size(); ++i) {
    const QRectF cell = gapCell(i);
    UITCLabel *label = newCellLabel(cell, int(i), int(i));
    if (View *view = stripView(textArr_.at(i))) label->addSubview(view);
    photoScrollView_->addSubview(label);
  }
}

void PhotoScrollView::tcLabelAction1(UITCLabel &label) {
  Log::info(QStringLiteral("tcLabelAction1"));
  if (UIPhotoScrollViewDelegate *delegate = delegate_.get()) delegate->clickPhoto_withSender(*this, label);
}

// Only logs; no delegate call.
void PhotoScrollView::tcLabelAction2(UITCLabel & /*label*/) { Log::info(QStringLiteral("tcLabelAction2")); }

// Shared by every scroll path below; it does nothing while the weak delegate is unset or gone.
void PhotoScrollView::reportScroll(ScrollView &scrollView) {
  if (UIPhotoScrollViewDelegate *delegate = delegate_.get()) delegate->scrollDidEnd_withScrollView(*this, scrollView);
}

// Reports on every scroll step as well, so the delegate hears scrollDidEnd repeatedly during a
// drag.
void PhotoScrollView::scrollViewDidScroll(ScrollView &scrollView) { reportScroll(scrollView); }

void PhotoScrollView::scrollViewWillBeginDragging(ScrollView & /*scrollView*/) {}

void PhotoScrollView::scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) {
  // When deceleration follows, the report waits for scrollViewDidEndDecelerating instead.
  if (!decelerate) reportScroll(scrollView);
}

void PhotoScrollView::scrollViewWillBeginDecelerating(ScrollView & /*scrollView*/) {}

void PhotoScrollView::scrollViewDidEndDecelerating(ScrollView &scrollView) { reportScroll(scrollView); }
