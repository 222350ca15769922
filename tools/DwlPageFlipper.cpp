/*
 * Turns between pages that a data source supplies, either as a 3D page flip painted by this view
 * or as a horizontal push of snapshots of the pages' parts. A programmatic call or a pan drag
 * picks the target through doSetCurrentPage, which adds the new page's view and marks a turn as
 * pending. initFlip then snapshots both pages, hides them by alpha, and builds the sheets or the
 * image views that are shown instead. Flip progress sets the leaf's angle and the shades; for
 * jumps of two or three pages, later stages turn extra sheet pairs 120 ms apart. QVariantAnimation
 * moves each sheet's presented pose, and paintEvent projects the sheets in perspective. Each turn
 * ends in cleanupFlip, which raises turnSerial_ so that callbacks later() scheduled for the
 * finished turn are dropped, keeps or removes the new view, re-enables input and tells the
 * delegate.
 */
#include "tools/DwlPageFlipper.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QVariantAnimation>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "tools/UIView+Extended.h"

namespace {

constexpr float kFlipperPi = static_cast<float>(M_PI);
// Perspective 1/2500, as the turn's transforms carry it.
constexpr float kFlipperM34 = 1.0f / 2500.0f;
// The forward turn starts a little lifted off the right half.
constexpr double kFlipperForwardStartAngle = -M_PI / 1.1;
// The shortest duration a leaf motion is given; see setFlipProgress_setDelegate_animate.
constexpr float kFlipperMinimumSeconds = 0.35f;
// The delay before each extra pair of sheets follows the one before.
constexpr int kFlipperStageMs = 120;
constexpr double kFlipperSheetSeconds = 0.5;

// One set of drag bookkeeping per kind of animation, shared by every
// flipper, so only one flipper is dragged at a time.
DwlPageFlipper::DragBook &flipperFlipDrag() {
  // A function-local static, created on first use and kept for the whole program.
  static DwlPageFlipper::DragBook book;
  return book;
}
DwlPageFlipper::DragBook &flipperHorizontalDrag() {
  static DwlPageFlipper::DragBook book;
  return book;
}

QImage flipperPicture(const QString &name) {
  const Image image = Image::named(name);
  QImage bitmap = image.bitmap();
  // Setting the device pixel ratio makes deviceIndependentSize, used when drawing faces, come out
  // in points.
  if (!bitmap.isNull()) bitmap.setDevicePixelRatio(image.scale());
  return bitmap;
}

// Rounds to whole milliseconds: 0.25 s gives 250.
int flipperMs(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

// Stage values travel as text: "%f" gives six decimals (0.25 becomes "0.250000"), which flipStage
// reads back with toFloat.
QString flipperText(float value) { return QString::asprintf("%f", value); }
// A bool is written as "1" or "0" and read back with toInt() != 0.
QString flipperText(bool value) { return QString::asprintf("%d", value ? 1 : 0); }

QVariantMap flipperStageValues(float progress, bool setDelegate, bool animate) {
  return {{QStringLiteral("PROGRESS"), flipperText(progress)},
          {QStringLiteral("DELEGATE"), flipperText(setDelegate)},
          {QStringLiteral("ANIMATE"), flipperText(animate)}};
}

// The face's picture inside the face's own rectangle, by its gravity.
void drawFlipperFace(QPainter &painter, const DwlPageFlipper::Face &face, const QRectF &box) {
  // A null picture draws nothing, which leaves the face blank.
  if (face.contents.isNull()) return;
  const QSizeF size = face.contents.deviceIndependentSize();
  // Left gravity pins the picture to the box's left edge, otherwise to its right edge, and it is
  // centred vertically. Example: a box 160 wide with a picture 100 wide and right gravity puts the
  // picture at x 60.
  const double x = face.gravity == DwlPageFlipper::Gravity::Left ? box.left() : box.right() - size.width();
  const double y = box.top() + (box.height() - size.height()) / 2;
  painter.drawImage(QRectF(QPointF(x, y), size), face.contents);
}

void drawFlipperShade(QPainter &painter, double opacity, const QRectF &box) {
  // Shade opacities can fall below 0 (see the side shades), in which case nothing is drawn;
  // opacities above 1 are clamped to 1.
  if (opacity <= 0) return;
  QColor black(Qt::black);
  black.setAlphaF(std::min(1.0, opacity));
  painter.fillRect(box, black);
}

}  // namespace

DwlPageFlipper::DwlPageFlipper(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  auto *pan = new PanGestureRecognizer;
  // Every drag reaches panned, which picks the handler for the current animation type.
  pan->addTarget([this](GestureRecognizer &recognizer) { panned(recognizer); }, this);
  addGestureRecognizer(pan);
  flipIllusionPortrait_ = flipperPicture(QStringLiteral("flip-illusion-oriented.jpg"));
  flipIllusionLandscape_ = flipperPicture(QStringLiteral("flip-illusion.png"));
  animating_ = false;
}

DwlPageFlipper::~DwlPageFlipper() = default;

void DwlPageFlipper::setDataSource(std::shared_ptr<DwlPageFlipperDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // With no data source the count is 0, and doSetCurrentPage then rejects every page.
  numberOfPages_ = dataSource_ ? dataSource_->numberOfPagesForPageFlipper(*this) : 0;
  // Shows page 1 without a turn; this is ignored while another turn is pending.
  setCurrentPage(1);
}

void DwlPageFlipper::setFrame(const QRectF &frame) {
  View::setFrame(frame);
  if (dataSource_) numberOfPages_ = dataSource_->numberOfPagesForPageFlipper(*this);
  // After a resize the page count is asked again, and a current page past the new end moves to the
  // last page.
  if (currentPage_ > numberOfPages_) setCurrentPage(numberOfPages_);
}

void DwlPageFlipper::setAnimationType(int type) {
  // Other values are ignored, so the type stays 0 (flip) or 1 (horizontal).
  if (type == 0 || type == 1) animationType_ = type;
}

void DwlPageFlipper::setDisabled(bool disabled) {
  disabled_ = disabled;
  setUserInteractionEnabled(!disabled);
  // Turning off every recognizer as well keeps drags from starting while an animated turn runs.
  for (GestureRecognizer *recognizer : gestureRecognizers()) recognizer->setEnabled(!disabled);
}

const QImage &DwlPageFlipper::illusionForOrientation(int orientation) const {
  const bool landscape = orientation == kOrientationLandscapeLeft || orientation == kOrientationLandscapeRight;
  return landscape ? flipIllusionLandscape_ : flipIllusionPortrait_;
}

bool DwlPageFlipper::doSetCurrentPage(qint64 page) {
  // Rejects the current page, a missing data source, and pages outside 1 to numberOfPages_.
  if (page == currentPage_) return false;
  // Only the data source's own pages are asked for.
  if (!dataSource_ || page < 1 || page > numberOfPages_) return false;
  // flipDirection_ 1 means a turn back to a lower page, 0 a turn forward.
  flipDirection_ = page < currentPage_ ? 1 : 0;
  currentPage_ = page;
  View *view = dataSource_->viewForPage_inFlipper(page, *this);
  myNewView_ = view;
  if (view != nullptr) {
    addSubview(view);
    // The new page goes on top of the current one.
    view->raise();
  }
  // Blocks further turns until cleanupFlip clears it.
  turnPending_ = true;
  return true;
}

void DwlPageFlipper::setCurrentPage(qint64 page) {
  if (turnPending_) return;
  if (!doSetCurrentPage(page)) return;
  setNewViewOnCompletion_ = true;
  // The page fades in over 0.1 s. Its completion checks that the flipper still exists and that no
  // cleanup has happened since, then ends the turn.
  animating_ = false;
  const QPointer<View> view = myNewView_.get();
  if (view) view->setAlpha(0);
  const QPointer<DwlPageFlipper> self(this);
  const quint64 turn = turnSerial_;
  View::animateWithDuration_animations_completion(
      0.1,
      [view] {
        if (view) view->setAlpha(1);
      },
      [self, turn](bool) {
        if (self && self->turnSerial_ == turn) self->animationDidStop_finished_context();
      });
}

void DwlPageFlipper::setCurrentPage_animated(qint64 page, bool animated) {
  if (turnPending_) return;  // one turn at a time
  // Computed before doSetCurrentPage changes currentPage_: going from page 3 to page 6 gives 3.
  pageDifference_ = std::llabs(page - currentPage_);
  if (!doSetCurrentPage(page)) return;
  setNewViewOnCompletion_ = true;
  animating_ = true;
  if (!animated) {
    if (animationType_ == 1) {
      // With no subtype nothing is pushed; the clean-up still comes after 0.25 s through later().
      setFlipperAnimationhorizontal_timeInterval_animate(std::nullopt, 0.5, false);
    } else {
      animationDidStop_finished_context();
    }
    return;
  }
  // Input stays off until cleanupFlip turns it back on.
  setDisabled(true);
  initFlip();
  if (animationType_ == 1) {
    setFlipperAnimationhorizontal_timeInterval_animate(
        flipDirection_ == 1 ? Transition::Subtype::FromLeft : Transition::Subtype::FromRight, 0.5, true);
    return;
  }
  // For jumps of more than one page, the extra sheets are first moved to progress 0.01, without a
  // delegate call and without animation.
  if (pageDifference_ > 1) {
    const QVariantMap start = flipperStageValues(0.01f, false, false);
    setFlipProgress2(start);
    if (pageDifference_ > 2) setFlipProgress3(start);
  }
  // Deferred with later(0), so the turn starts after the current event, and is dropped if a
  // cleanup happens first.
  later(0, [this] { flipPage(); });
}

void DwlPageFlipper::flipPage() { setFlipProgress_setDelegate_animate(1.0f, true, true); }

void DwlPageFlipper::later(int milliseconds, std::function<void()> work) {
  // Each turn has its own serial number; work queued for a turn that cleanupFlip has since ended
  // is skipped.
  const quint64 turn = turnSerial_;
  Dispatch::after(milliseconds, this, [this, turn, work = std::move(work)] {
    if (turnSerial_ == turn) work();
  });
}

void DwlPageFlipper::panned(GestureRecognizer &recognizer) {
  if (animationType_ == 1) {
    pannedDwlPageFlipperAnimationhorizontal(recognizer);
  } else {
    pannedDwlPageFlipperAnimationFlip(recognizer);
  }
}

void DwlPageFlipper::pannedDwlPageFlipperAnimationFlip(GestureRecognizer &recognizer) {
  // The recognizer is the pan recognizer the constructor adds.
  auto &pan = static_cast<PanGestureRecognizer &>(recognizer);
  pannedDwlPageFlipperAnimationFlip(pan.state(), pan.translationInView(this).x());
}

void DwlPageFlipper::pannedDwlPageFlipperAnimationhorizontal(GestureRecognizer &recognizer) {
  auto &pan = static_cast<PanGestureRecognizer &>(recognizer);
  pannedDwlPageFlipperAnimationhorizontal(pan.state(), pan.translationInView(this).x());
}

void DwlPageFlipper::beginDrag(DragBook &book) {
  // A drag that starts during an animated turn is ignored. Otherwise the book is reset, so the
  // drag picks its page on its first move.
  if (animating_) return;
  book.failed = false;
  book.initialised = false;
  setNewViewOnCompletion_ = false;
}

bool DwlPageFlipper::startDragTurn(DragBook &book, double translationX) {
  // The page is saved so an abandoned turn can restore it.
  book.savedPage = currentPage_;
  if (!chooseDragPage(translationX)) {
    book.failed = true;
    return false;
  }
  book.failed = false;
  book.initialised = true;
  animating_ = true;
  setNewViewOnCompletion_ = false;
  initFlip();
  return true;
}

bool DwlPageFlipper::chooseDragPage(double translationX) {
  // A drag to the left (translation 0 or less) goes forward, a drag to the right goes back. At
  // page 1, a drag to the right is refused because currentPage_ < 2.
  const qint64 page = translationX <= 0 ? currentPage_ + 1 : currentPage_ - 1;
  const bool impossible = translationX <= 0 ? currentPage_ >= numberOfPages_ : currentPage_ < 2;
  if (impossible || turnPending_) return false;
  return doSetCurrentPage(page);
}

void DwlPageFlipper::pannedDwlPageFlipperAnimationFlip(GestureRecognizer::State state, double translationX) {
  using State = GestureRecognizer::State;
  DragBook &book = flipperFlipDrag();
  const double width = bounds().width();
  // The drag as a fraction of the width: width 400 and translation -100 give -0.25.
  const float p = width > 0 ? static_cast<float>(translationX / width) : 0.0f;
  // Drags always turn a single page.
  pageDifference_ = 1;
  switch (state) {
    case State::Possible:
      return;
    case State::Began:
      beginDrag(book);
      return;
    case State::Changed:
      if (book.failed) return;
      if (!book.initialised && !startDragTurn(book, translationX)) return;
      {
        // The part of the drag that goes the way of this drag's own turn
        // (chosen above on its first move, not the last turn's way).
        const float q = flipDirection_ == 1 ? (p >= 0 ? p : 0.0f) : (p < 0 ? p : 0.0f);
        setFlipProgress_setDelegate_animate(std::fabs(q), false, true);
      }
      return;
    case State::Ended: {
      if (!book.initialised) return;
      book.initialised = false;
      if (book.failed) {
        springBack(book.savedPage);
        return;
      }
      setDisabled(true);
      // More than a quarter of the way turned completes the page.
      const float quarter = progressAngle(0.25f);
      // The angle runs from 0 down to -π in a backward turn and from -π up to 0 in a forward one,
      // so the comparison with the quarter angle flips with the direction.
      const bool completes = flipDirection_ == 1 ? currentAngle_ < quarter : currentAngle_ > quarter;
      if (completes) {
        setNewViewOnCompletion_ = true;
        setFlipProgress_setDelegate_animate(1.0f, true, true);
      } else {
        setFlipProgress_setDelegate_animate(0.0f, true, true);
        // The leaf returns, the old page number comes back, and setNewViewOnCompletion_ stays
        // false, so cleanupFlip removes the new view.
        currentPage_ = book.savedPage;
      }
      // The delegate hears whether the new page will be kept as soon as the finger lifts, before
      // the animation ends.
      if (DwlPageFlipperDelegate *delegate = delegate_.get()) {
        delegate->dwlPageFlipper_fliperNewPageOnComplate_flipDirection(*this, setNewViewOnCompletion_,
                                                                       flipDirection_);
      }
      return;
    }
    case State::Failed:
    case State::Cancelled:
      // A drag the system takes away ends as one that failed: the leaf
      // springs back and the flipper is cleaned up and enabled again.
      if (!book.initialised) return;
      book.initialised = false;
      springBack(book.savedPage);
      return;
  }
}

void DwlPageFlipper::springBack(qint64 savedPage) {
  // Animates back to progress 0. With the delegate flag set, cleanupFlip runs when the motion
  // ends.
  setDisabled(true);
  setFlipProgress_setDelegate_animate(0.0f, true, true);
  currentPage_ = savedPage;
}

void DwlPageFlipper::pannedDwlPageFlipperAnimationhorizontal(GestureRecognizer::State state,
                                                              double translationX) {
  using State = GestureRecognizer::State;
  DragBook &book = flipperHorizontalDrag();
  // Horizontal drags also turn a single page.
  pageDifference_ = 1;
  const auto dropTurn = [&] {
    setDisabled(true);
    setFlipperAnimationhorizontal_timeInterval_animate(std::nullopt, 0.5, false);
    // No push runs; the clean-up follows after 0.25 s and the saved page comes back.
    currentPage_ = book.savedPage;
  };
  switch (state) {
    case State::Possible:
      return;
    case State::Began:
      beginDrag(book);
      return;
    case State::Changed:
      // The page is chosen once; nothing follows the finger.
      if (book.failed || book.initialised) return;
      startDragTurn(book, translationX);
      return;
    case State::Ended:
      if (book.initialised && !book.failed) {
        book.initialised = false;
        setDisabled(true);
        setNewViewOnCompletion_ = true;
        // The page changes when the finger lifts, whatever the distance.
        setFlipperAnimationhorizontal_timeInterval_animate(
            flipDirection_ == 1 ? Transition::Subtype::FromLeft : Transition::Subtype::FromRight,
            static_cast<double>(0.8f), true);
      } else if (book.failed && !turnPending_) {
        book.failed = false;
        dropTurn();
      }
      return;
    case State::Failed:
    case State::Cancelled:
      // As above: only a drag that started a turn, or a failed one while no other turn is pending,
      // is cleaned up.
      if (!book.initialised && (!book.failed || turnPending_)) return;
      book.initialised = false;
      book.failed = false;
      dropTurn();
      return;
  }
}

void DwlPageFlipper::initFlip() {
  if (animationType_ == 1) {
    initDwlPageFlipperAnimationHorizontal();
  } else {
    initDwlPageFlipperAnimationFlip();
  }
}

void DwlPageFlipper::hidePages(View *current, View *next) {
  // By alpha alone: a page taken out of sight would lose the finger that
  // went down on it, and the drag with it.
  for (View *page : {current, next}) {
    if (page != nullptr) page->setAlpha(0);
  }
}

void DwlPageFlipper::initDwlPageFlipperAnimationFlip() {
  View *current = currentView_.get();
  View *next = myNewView_.get();
  // The snapshots are taken before hidePages sets both pages' alpha to 0.
  const QImage pictureC = current != nullptr ? Extended::imageByRenderingView(*current) : QImage();
  const QImage pictureN = next != nullptr ? Extended::imageByRenderingView(*next) : QImage();
  hidePages(current, next);
  const double halfWidth = bounds().width() / 2;
  const double height = bounds().height();
  const bool backward = flipDirection_ == 1;
  const Gravity L = Gravity::Left;
  const Gravity R = Gravity::Right;

  background_ = std::make_unique<Background>();
  // In a backward turn the new page lies to the left and the current one to the right; in a
  // forward turn the other way round.
  background_->left = {backward ? pictureN : pictureC, L};
  background_->right = {backward ? pictureC : pictureN, R};

  // The window stays portrait.
  const QImage &illusion = illusionForOrientation(kOrientationPortrait);
  // A blank picture half the view's width, at least 1 by 1, for faces with nothing on them.
  QImage transparent(QSize(std::max(1, qRound(halfWidth)), std::max(1, qRound(height))),
                     QImage::Format_ARGB32_Premultiplied);
  transparent.fill(Qt::transparent);

  const qint64 pages = pageDifference_;
  const bool many = pages > 2;
  // Old sheets are cleared, so a shorter jump keeps no extra sheets from an earlier one.
  for (auto &sheet : sheets_) sheet.reset();
  const auto make = [&](int index, double z, Face faceA, Face faceB) {
    auto sheet = std::make_unique<Sheet>();
    sheet->zPosition = z;
    sheet->faceA = std::move(faceA);
    sheet->faceB = std::move(faceB);
    // A backward sheet starts flat at angle 0. A forward sheet starts at kFlipperForwardStartAngle
    // with the opposite perspective sign. The presented pose starts equal to the target, so
    // nothing moves until a motion starts.
    sheet->pose = backward ? Pose{0.0, kFlipperM34} : Pose{kFlipperForwardStartAngle, -kFlipperM34};
    sheet->presented = sheet->pose;
    sheets_[index] = std::move(sheet);
  };
  const QImage &T = transparent;
  const QImage &I = illusion;
  if (backward) {
    // In a jump of several pages, the faces that the turn exposes between the two pages show the
    // illusion picture; only the last sheet to fall shows the new page.
    make(kLeaf, 0, {pictureC, L}, {pages > 1 ? I : pictureN, R});
    if (pages > 1) {
      // The z values order the painting: left sheets under the leaf at 0, right sheets over it,
      // with kLeft2 at -260000 drawn first and kRight2 at 350000 last.
      make(kLeft1, -250000, {I, L}, {T, R});
      make(kRight1, 250000, {T, L}, {many ? I : pictureN, R});
    }
    if (many) {
      make(kLeft2, -260000, {I, L}, {T, R});
      make(kRight2, 350000, {T, L}, {pictureN, R});
    }
  } else {
    make(kLeaf, 0, {pages > 1 ? I : pictureN, L}, {pictureC, R});
    if (pages > 1) {
      make(kLeft1, -250000, {T, L}, {I, R});
      make(kRight1, 250000, {many ? I : pictureN, L}, {T, L});
    }
    if (many) {
      make(kLeft2, -260000, {T, L}, {I, R});
      make(kRight2, 350000, {pictureN, L}, {T, L});
    }
  }
  // Every shade starts at 0 and is not drawn.
  for (Shade &shade : shades_) shade = Shade{};
  if (backward) {
    startFlipAngle_ = 0;
    currentAngle_ = 0;
    endFlipAngle_ = -kFlipperPi;
  } else {
    startFlipAngle_ = -kFlipperPi;
    currentAngle_ = -kFlipperPi;
    endFlipAngle_ = 0;
  }
  // Triggers the first paint of the background and the sheets.
  update();
}

void DwlPageFlipper::initDwlPageFlipperAnimationHorizontal() {
  View *current = currentView_.get();
  View *next = myNewView_.get();
  // A page without one of its parts gives an empty picture of it.
  const auto partPicture = [](View *page, int tag) {
    if (page == nullptr) return QImage();
    for (View *part : page->findChildren<View *>()) {
      if (part->tag() == tag) return Extended::imageByRenderingView(*part);
    }
    return QImage();
  };
  const QImage header = partPicture(current, kHeaderTag);
  const QImage footer = partPicture(current, kFooterTag);
  const QImage content = partPicture(current, kContentTag);
  const QImage nextContent = partPicture(next, kContentTag);
  hidePages(current, next);
  // Each picture is shown at scale 1, in a frame of its own size placed at the origin.
  const auto imageView = [](const QImage &picture) {
    auto *view = new ImageView(Image(picture, 1.0));
    view->setFrame(QRectF(QPointF(0, 0), picture.isNull() ? QSizeF() : QSizeF(picture.size())));
    return view;
  };
  // Removes the parts of any earlier turn before new ones are built.
  cleanupDwlPageFlipperAnimationHorizontal();
  headView_ = imageView(header);
  footView_ = imageView(footer);
  currentImageView_ = imageView(content);
  newImageView_ = imageView(nextContent);
  const double headerHeight = headView_->frame().height();
  const QSizeF band = currentImageView_->frame().size();
  // Top to bottom: the header, the content band (current content over new content), then the
  // footer.
  footView_->setFrame(QRectF(QPointF(0, headerHeight + band.height()), footView_->frame().size()));
  newsContentView_ = new View(QRectF(QPointF(0, headerHeight), band));
  newsContentView_->addSubview(newImageView_);
  newsContentView_->addSubview(currentImageView_);
  addSubview(headView_);
  addSubview(newsContentView_);
  addSubview(footView_);
}

void DwlPageFlipper::setFlipperAnimationhorizontal_timeInterval_animate(std::optional<Transition::Subtype> subtype,
                                                                        double seconds, bool animate) {
  if (animate && subtype && newsContentView_) {
    // The push runs for half of `seconds`, and the clean-up below is timed to its end: 0.5 gives
    // 250 ms.
    transitionHorizontal_ = getAnimation_timeInterval(*subtype, seconds);
    Transition::add(*newsContentView_, transitionHorizontal_);
    // The bands change places: the new one now lies on top (the push's
    // overlay stays above both).
    if (currentImageView_) currentImageView_->lower();
  }
  later(flipperMs(seconds / 2), [this] { cleanupFlip(); });
}

Transition DwlPageFlipper::getAnimation_timeInterval(Transition::Subtype subtype, double seconds) {
  Transition transition;
  transition.type = Transition::Type::Push;
  transition.subtype = subtype;
  transition.duration = seconds / 2;
  transition.timing = Transition::Timing::EaseInEaseOut;
  // The turn ends on the timed clean-up, not on the push's own end.
  return transition;
}

void DwlPageFlipper::setFlipProgress_setDelegate_animate(float progress, bool setDelegate, bool animate) {
  const float angle = progressAngle(progress);
  // The duration is 0.5 s times the share of the full angle range still to turn: from -π to 0 in a
  // range of π takes 0.5 s.
  float seconds = animate ? 0.5f * std::fabs((angle - currentAngle_) / (endFlipAngle_ - startFlipAngle_)) : 0.0f;
  // The negated test also catches NaN from a zero range. Any shorter duration, including the 0
  // used when animate is false, becomes 0.35 s.
  if (!(seconds >= kFlipperMinimumSeconds)) seconds = kFlipperMinimumSeconds;
  currentAngle_ = angle;
  Log::info(QString::asprintf("angle:%f", static_cast<double>(angle)));
  if (Sheet *leaf = sheets_[kLeaf].get()) {
    // The pose drawn now becomes the start of the new motion, and the target angle becomes its
    // end.
    leaf->presented = leaf->pose;  // its running motion stops where it was heading
    leaf->pose = Pose{angle, kFlipperM34};
  }
  // The end angle is below the start only in a backward turn. There the weight is the progress, so
  // progress 0.25 gives front 0.75, back 0.25, left 0.25 and right -0.25 (not drawn).
  const float weight = endFlipAngle_ <= startFlipAngle_ ? progress : 1.0f - progress;
  shades_[kFront].opacity = 1.0 - weight;
  shades_[kBack].opacity = weight;
  shades_[kLeftShade].opacity = 0.5 - weight;
  shades_[kRightShade].opacity = weight - 0.5;
  animateSheets({kLeaf}, seconds, true);
  // In jumps, the next pair of sheets follows 120 ms later and the clean-up is passed along with
  // the stage values. For a single page, the clean-up comes when the leaf's motion ends. Drag
  // moves pass no delegate flag, so they never clean up.
  if (pageDifference_ >= 2) {
    const QVariantMap values = flipperStageValues(progress, setDelegate, animate);
    later(kFlipperStageMs, [this, values] { setFlipProgress2(values); });
  } else if (setDelegate) {
    later(flipperMs(seconds), [this] { cleanupFlip(); });
  }
}

void DwlPageFlipper::flipStage(const QVariantMap &values, int first, int second) {
  // The progress is read back from the text written by flipperStageValues.
  const float progress = values.value(QStringLiteral("PROGRESS")).toString().toFloat();
  const float angle = progressAngle(progress);
  for (const int index : {first, second}) {
    if (Sheet *sheet = sheets_[index].get()) {
      sheet->presented = sheet->pose;
      // Both sheets of the pair turn to the same angle, over kFlipperSheetSeconds and without
      // shades.
      sheet->pose = Pose{angle, kFlipperM34};
    }
  }
  animateSheets({first, second}, kFlipperSheetSeconds, false);
}

void DwlPageFlipper::setFlipProgress2(const QVariantMap &values) {
  flipStage(values, kLeft1, kRight1);
  const bool setDelegate = values.value(QStringLiteral("DELEGATE")).toString().toInt() != 0;
  // A jump of three or more pages continues with the last pair 120 ms later. Otherwise the turn
  // ends once this pair's 0.5 s motion is over.
  if (pageDifference_ >= 3) {
    const QVariantMap again =
        flipperStageValues(values.value(QStringLiteral("PROGRESS")).toString().toFloat(), setDelegate,
                           values.value(QStringLiteral("ANIMATE")).toString().toInt() != 0);
    later(kFlipperStageMs, [this, again] { setFlipProgress3(again); });
  } else if (setDelegate) {
    later(flipperMs(kFlipperSheetSeconds), [this] { cleanupFlip(); });
  }
}

void DwlPageFlipper::setFlipProgress3(const QVariantMap &values) {
  flipStage(values, kLeft2, kRight2);
  if (values.value(QStringLiteral("DELEGATE")).toString().toInt() != 0) {
    later(flipperMs(kFlipperSheetSeconds), [this] { cleanupFlip(); });
  }
}

void DwlPageFlipper::animateSheets(std::initializer_list<int> indexes, double seconds, bool withShades) {
  struct Motion {
    int index;
    Pose from;
    Pose to;
  };
  QList<Motion> motions;
  for (const int index : indexes) {
    // Stops any running animation of these sheets first; deleting an animation that is already
    // gone is a no-op, because its QPointer is null.
    delete sheetAnimations_[index].data();
    // Each motion runs from the pose drawn now to the target pose.
    if (Sheet *sheet = sheets_[index].get()) motions.append({index, sheet->presented, sheet->pose});
  }
  QList<QPair<double, double>> shadeMotion;
  if (withShades) {
    delete shadeAnimation_.data();
    for (const Shade &shade : shades_) shadeMotion.append({shade.presented, shade.opacity});
  }
  const auto show = [this, motions, shadeMotion](double t) {
    for (const Motion &motion : motions) {
      if (Sheet *sheet = sheets_[motion.index].get()) {
        // Angle and perspective are interpolated linearly in the eased t: t 0.5 from -π to 0 gives
        // -π/2.
        sheet->presented = Pose{motion.from.angle + t * (motion.to.angle - motion.from.angle),
                                motion.from.m34 + t * (motion.to.m34 - motion.from.m34)};
      }
    }
    for (int i = 0; i < shadeMotion.size(); ++i) {
      shades_[i].presented = shadeMotion[i].first + t * (shadeMotion[i].second - shadeMotion[i].first);
    }
    update();
  };
  // When animations are instant or no time is given, the sheets jump straight to their end poses.
  if (View::animationsInstant() || seconds <= 0) {
    show(1.0);
    return;
  }
  auto *animation = new QVariantAnimation(this);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(flipperMs(seconds));
  animation->setEasingCurve(QEasingCurve::InOutQuad);
  connect(animation, &QVariantAnimation::valueChanged, this, [show](const QVariant &t) { show(t.toDouble()); });
  for (const int index : indexes) sheetAnimations_[index] = animation;
  if (withShades) shadeAnimation_ = animation;
  // The animation deletes itself when it ends, and the QPointers that hold it become null.
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DwlPageFlipper::animationDidStop_finished_context() { cleanupFlip(); }

void DwlPageFlipper::cleanupFlip() {
  // Raised first, so every later() callback and fade completion still queued for this turn does
  // nothing.
  ++turnSerial_;
  // Both kinds' parts go, whatever the type is now.
  cleanupDwlPageFlipperAnimationFlip();
  cleanupDwlPageFlipperAnimationHorizontal();
  animating_ = false;
  View *current = currentView_.get();
  View *next = myNewView_.get();
  if (setNewViewOnCompletion_) {
    // When the new view is kept, the old one leaves; the same view in both slots is never removed.
    if (current != nullptr && current != next) current->removeFromSuperview();
    currentView_ = next;
  } else if (next != nullptr && next != current) {
    // When the turn was abandoned, the new page leaves and the current page stays.
    next->removeFromSuperview();
  }
  myNewView_ = nullptr;
  setNewViewOnCompletion_ = false;
  turnPending_ = false;
  if (View *shown = currentView_.get()) {
    shown->setHidden(false);
    // Undoes hidePages, which had hidden the page by alpha.
    shown->setAlpha(1);
  }
  setDisabled(false);
  // The delegate hears the end only after input is enabled again.
  if (DwlPageFlipperDelegate *delegate = delegate_.get()) delegate->dwlPageFlipperAnimationDidEnd(*this);
}

void DwlPageFlipper::cleanupDwlPageFlipperAnimationFlip() {
  for (auto &animation : sheetAnimations_) delete animation.data();
  delete shadeAnimation_.data();
  background_.reset();
  for (auto &sheet : sheets_) sheet.reset();
  for (Shade &shade : shades_) shade = Shade{};
  // Repaints without sheets, so only the page views remain.
  update();
}

void DwlPageFlipper::cleanupDwlPageFlipperAnimationHorizontal() {
  // Removing the content band takes its two image views with it.
  for (View *part : {static_cast<View *>(headView_.data()), static_cast<View *>(footView_.data()),
                     newsContentView_.data()}) {
    if (part != nullptr) part->removeFromSuperview();
  }
  headView_ = nullptr;
  footView_ = nullptr;
  newsContentView_ = nullptr;
  currentImageView_ = nullptr;
  newImageView_ = nullptr;
}

void DwlPageFlipper::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  // Outside a flip there is nothing to paint beyond the view itself.
  if (!background_ && !sheets_[kLeaf]) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  // Paints in bounds coordinates, so the halves and the hinge follow the bounds' origin.
  painter.translate(-boundsOrigin());
  const QRectF box = bounds();
  const double halfWidth = box.width() / 2;
  if (background_) {
    const QRectF left(box.left(), box.top(), halfWidth, box.height());
    const QRectF right(box.left() + halfWidth, box.top(), halfWidth, box.height());
    for (const auto &[face, rect, shade] : {std::tuple{&background_->left, left, kLeftShade},
                                            std::tuple{&background_->right, right, kRightShade}}) {
      painter.save();
      // Each half is clipped so its picture and its side shade stay on that half.
      painter.setClipRect(rect);
      drawFlipperFace(painter, *face, rect);
      drawFlipperShade(painter, shades_[shade].presented, rect);
      painter.restore();
    }
  }
  // Deepest first, as the layers' depths order them.
  QList<int> order;
  for (int index = 0; index < kSheetCount; ++index) {
    if (sheets_[index]) order.append(index);
  }
  // The stable sort keeps index order for sheets at equal depth.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return sheets_[a]->zPosition < sheets_[b]->zPosition; });
  for (const int index : order) paintSheet(painter, *sheets_[index], index == kLeaf);
}

void DwlPageFlipper::paintSheet(QPainter &painter, const Sheet &sheet, bool isLeaf) const {
  const QRectF box = bounds();
  const double halfWidth = box.width() / 2;
  const double halfHeight = box.height() / 2;
  // Every sheet turns about the view's centre line.
  const QPointF hinge(box.left() + halfWidth, box.top() + halfHeight);
  const double cosine = std::cos(sheet.presented.angle);
  const double sine = std::sin(sheet.presented.angle);
  // A point of the sheet, x from its hinge (0) to its outer edge (-halfWidth),
  // y from its middle, turned and seen in perspective.
  const auto project = [&](double x, double y) {
    const double depth = -x * sine;
    // w is kept at least 0.05, so points cannot divide by zero or flip behind the viewer. At angle
    // 0, sine is 0 and w is 1, so the sheet lies flat over the left half. At -π, cosine is -1 and
    // the sheet is mirrored onto the right half.
    const double w = std::max(0.05, 1.0 + sheet.presented.m34 * depth);
    return QPointF(hinge.x() + x * cosine / w, hinge.y() + y / w);
  };
  const QPolygonF faceA{project(-halfWidth, -halfHeight), project(0, -halfHeight), project(0, halfHeight),
                        project(-halfWidth, halfHeight)};
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    const QPointF &a = faceA[i];
    const QPointF &b = faceA[(i + 1) % 4];
    // The shoelace sum is positive for face A at angle 0 and turns negative once the sheet passes
    // edge-on, which is how the side facing the viewer is chosen.
    area += a.x() * b.y() - b.x() * a.y();
  }
  if (std::abs(area) < 1e-6) return;  // edge on
  // Face B is face A turned by half a turn: its left edge lies on the hinge.
  const bool showsA = area > 0;
  // Face B's corners are listed right to left, so its picture is not drawn mirrored.
  const QPolygonF quad = showsA ? faceA
                                : QPolygonF{project(0, -halfHeight), project(-halfWidth, -halfHeight),
                                            project(-halfWidth, halfHeight), project(0, halfHeight)};
  const QRectF face(0, 0, halfWidth, box.height());
  QTransform mapping;
  const QPolygonF flat{face.topLeft(), face.topRight(), face.bottomRight(), face.bottomLeft()};
  // A quad that cannot be mapped is skipped.
  if (!QTransform::quadToQuad(flat, quad, mapping)) return;
  painter.save();
  painter.setTransform(mapping, true);
  painter.setClipRect(face);
  drawFlipperFace(painter, showsA ? sheet.faceA : sheet.faceB, face);
  // Only the leaf is shaded: the back shade over face A, the front shade over face B.
  if (isLeaf) drawFlipperShade(painter, shades_[showsA ? kBack : kFront].presented, face);
  painter.restore();
}
