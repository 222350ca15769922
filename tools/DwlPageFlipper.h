#pragma once

#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Retained.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "tools/DwlPageFlipperDataSource.h"
#include "tools/DwlPageFlipperDelegate.h"

class QVariantAnimation;

// Shows one page of a numbered sequence and turns to another with one of two
// animations: type 0 turns a half-page leaf over the centre line like a book's
// page (with shades, and extra sheets when pages are skipped), type 1 pushes
// the content band of the old page out sideways while header and footer stay.
// A one-finger horizontal drag turns to the next or previous page.
//
// There are no 3D layers here: the flipper paints its own model of the turn
// (still half-pages, leaf and sheets with two faces each, shades), turned
// about the centre line with perspective, in the order of their depth.
class DwlPageFlipper : public View {
  Q_OBJECT

 public:
  // How a layer's picture sits in it: its left or its right edge on the
  // layer's, centred down.
  enum class Gravity { Left, Right };

  // One side of a turning sheet, and the shade over it (leaf only).
  struct Face {
    QImage contents;
    Gravity gravity = Gravity::Left;
  };
  // A rotation about the centre line (radians) with the perspective term
  // of the transform (w = 1 + m34 z).
  struct Pose {
    double angle = 0;
    double m34 = 0;
  };
  // The leaf or an extra sheet: hinged at the centre line, its faces A
  // (seen unturned) and B (seen turned over).
  struct Sheet {
    Face faceA;
    Face faceB;
    double zPosition = 0;
    Pose pose;       // where it is heading
    Pose presented;  // what shows now
  };
  // A black shade: its opacity, as set and as it shows (below 0 draws as none).
  struct Shade {
    double opacity = 0;
    double presented = 0;
  };
  // The still half-pages behind the leaf.
  struct Background {
    Face left;
    Face right;
  };

  // What a drag has settled so far.
  struct DragBook {
    bool failed = false;
    bool initialised = false;
    qint64 savedPage = 0;  // where the drag began to turn a page
  };

  static constexpr int kHeaderTag = 1000;
  static constexpr int kContentTag = 1001;
  static constexpr int kFooterTag = 1002;

  explicit DwlPageFlipper(const QRectF &frame = QRectF(), QWidget *parent = nullptr);
  ~DwlPageFlipper() override;

  DwlPageFlipperDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(DwlPageFlipperDelegate *delegate) { delegate_ = delegate; }
  // Kept (shared with the owner); reads the page count and shows page 1.
  const std::shared_ptr<DwlPageFlipperDataSource> &dataSource() const { return dataSource_; }
  void setDataSource(std::shared_ptr<DwlPageFlipperDataSource> dataSource);

  // The frame change; then the page count is read again and a page past the
  // end shows the last one.
  void setFrame(const QRectF &frame);

  qint64 currentPage() const { return currentPage_; }
  // Shows the page without a turn (a short fade in).
  void setCurrentPage(qint64 page);
  // Shows the page with the turn of the animation type, or without one.
  // Pages outside 1 to numberOfPages, and jumps asked while a turn runs,
  // change nothing.
  void setCurrentPage_animated(qint64 page, bool animated);
  qint64 numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(qint64 pages) { numberOfPages_ = pages; }
  qint64 pageDifference() const { return pageDifference_; }
  void setPageDifference(qint64 difference) { pageDifference_ = difference; }
  bool disabled() const { return disabled_; }
  // Off for touches and every recogniser of the view while set.
  void setDisabled(bool disabled);
  View *currentView() const { return currentView_.get(); }
  void setCurrentView(View *view) { currentView_ = view; }
  View *myNewView() const { return myNewView_.get(); }
  void setMyNewView(View *view) { myNewView_ = view; }
  bool animating() const { return animating_; }
  int animationType() const { return animationType_; }
  // 0 flip, 1 horizontal; any other value keeps the type in force.
  void setAnimationType(int type);

  void flipPage();
  // The pan recogniser's action, and the drags of each kind. The overloads
  // with a state and a translation are what the recogniser's events come
  // down to.
  void panned(GestureRecognizer &recognizer);
  void pannedDwlPageFlipperAnimationFlip(GestureRecognizer &recognizer);
  void pannedDwlPageFlipperAnimationFlip(GestureRecognizer::State state, double translationX);
  void pannedDwlPageFlipperAnimationhorizontal(GestureRecognizer &recognizer);
  void pannedDwlPageFlipperAnimationhorizontal(GestureRecognizer::State state, double translationX);

  void initFlip();
  void initDwlPageFlipperAnimationFlip();
  void initDwlPageFlipperAnimationHorizontal();
  void cleanupFlip();
  void cleanupDwlPageFlipperAnimationFlip();
  void cleanupDwlPageFlipperAnimationHorizontal();
  void animationDidStop_finished_context();
  bool doSetCurrentPage(qint64 page);

  // The flip's motion: progress 0 to 1; `setDelegate`: clean up afterwards;
  // `animate`: take time in proportion to the distance.
  void setFlipProgress_setDelegate_animate(float progress, bool setDelegate, bool animate);
  // The sheet pairs' motion, from {"PROGRESS", "DELEGATE", "ANIMATE"} texts.
  void setFlipProgress2(const QVariantMap &values);
  void setFlipProgress3(const QVariantMap &values);
  // The horizontal kind's push (no subtype: no push, clean-up only), and its
  // transition.
  void setFlipperAnimationhorizontal_timeInterval_animate(std::optional<Transition::Subtype> subtype,
                                                         double seconds, bool animate);
  Transition getAnimation_timeInterval(Transition::Subtype subtype, double seconds);

  // What a turn looks like now, for those who draw or check it. Null when
  // the part is not in use.
  int flipDirection() const { return flipDirection_; }
  float startFlipAngle() const { return startFlipAngle_; }
  float endFlipAngle() const { return endFlipAngle_; }
  float currentAngle() const { return currentAngle_; }
  bool setNewViewOnCompletion() const { return setNewViewOnCompletion_; }
  const Background *backgroundAnimationLayer() const { return background_.get(); }
  const Sheet *flipAnimationLayer() const { return sheet(kLeaf); }
  const Sheet *blankFlipAnimationLayerOnLeft1() const { return sheet(kLeft1); }
  const Sheet *blankFlipAnimationLayerOnRight1() const { return sheet(kRight1); }
  const Sheet *blankFlipAnimationLayerOnLeft2() const { return sheet(kLeft2); }
  const Sheet *blankFlipAnimationLayerOnRight2() const { return sheet(kRight2); }
  const Shade &frontLayerShadow() const { return shades_[kFront]; }
  const Shade &backLayerShadow() const { return shades_[kBack]; }
  const Shade &leftLayerShadow() const { return shades_[kLeftShade]; }
  const Shade &rightLayerShadow() const { return shades_[kRightShade]; }
  View *newsContentView() const { return newsContentView_.data(); }
  ImageView *currentImageView() const { return currentImageView_.data(); }
  ImageView *newImageView() const { return newImageView_.data(); }
  ImageView *headView() const { return headView_.data(); }
  ImageView *footView() const { return footView_.data(); }
  const QImage &flipIllusionPortrait() const { return flipIllusionPortrait_; }
  const QImage &flipIllusionLandscape() const { return flipIllusionLandscape_; }
  // The illusion picture of an interface orientation: landscape for the two
  // landscape ones, portrait for every other (face up and down too).
  const QImage &illusionForOrientation(int orientation) const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  enum SheetIndex { kLeaf, kLeft1, kRight1, kLeft2, kRight2, kSheetCount };
  enum ShadeIndex { kFront, kBack, kLeftShade, kRightShade, kShadeCount };
  const Sheet *sheet(int index) const { return sheets_[index] ? sheets_[index].get() : nullptr; }
  // Moves the sheets from what shows to their poses, and the shades with
  // them, over the seconds (at once when animations are instant).
  void animateSheets(std::initializer_list<int> sheets, double seconds, bool withShades);
  void paintSheet(QPainter &painter, const Sheet &sheet, bool isLeaf) const;
  // The drag's end for the flip kind: back to the saved page, cleaned up.
  void springBack(qint64 savedPage);
  // Takes the page views out of sight while the turn's pictures show.
  static void hidePages(View *current, View *next);
  float progressAngle(float progress) const { return startFlipAngle_ + progress * (endFlipAngle_ - startFlipAngle_); }
  // A sheet pair's motion to the progress of the values.
  void flipStage(const QVariantMap &values, int first, int second);
  // The drag's page (next or previous by the drag's side); false when there
  // is none to go to.
  bool chooseDragPage(double translationX);
  // A drag's start forgets the last drag, unless a turn runs.
  void beginDrag(DragBook &book);
  // Chooses the drag's page once and prepares its turn; false (the drag
  // failed) when there is none.
  bool startDragTurn(DragBook &book, double translationX);
  // Work for later in this turn, on the clock: dropped once the turn was
  // cleaned up, or with the flipper.
  void later(int milliseconds, std::function<void()> work);

  WeakRef<DwlPageFlipperDelegate> delegate_;
  std::shared_ptr<DwlPageFlipperDataSource> dataSource_;
  qint64 currentPage_ = 0;
  qint64 numberOfPages_ = 0;
  qint64 pageDifference_ = 0;
  bool disabled_ = false;
  Retained<View> currentView_;
  Retained<View> myNewView_;
  bool animating_ = false;
  int animationType_ = 0;
  // A page change is under way, from the new page's choice to the clean-up.
  bool turnPending_ = false;
  // Counts clean-ups, so that what a turn left for later never reaches the next.
  quint64 turnSerial_ = 0;

  int flipDirection_ = 0;
  float startFlipAngle_ = 0;
  float endFlipAngle_ = 0;
  float currentAngle_ = 0;
  bool setNewViewOnCompletion_ = false;
  QImage flipIllusionPortrait_;
  QImage flipIllusionLandscape_;
  std::unique_ptr<Background> background_;
  std::unique_ptr<Sheet> sheets_[kSheetCount];
  Shade shades_[kShadeCount];
  QPointer<QVariantAnimation> sheetAnimations_[kSheetCount];
  QPointer<QVariantAnimation> shadeAnimation_;

  Transition transitionHorizontal_;
  QPointer<View> newsContentView_;
  QPointer<ImageView> currentImageView_;
  QPointer<ImageView> newImageView_;
  QPointer<ImageView> headView_;
  QPointer<ImageView> footView_;
};
