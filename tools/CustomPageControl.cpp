/*
 * Shows the current page in one of two ways: as dots painted in paintEvent (type 0, from the
 * colour constructor) or as child buttons for one group of ten pages (type 1, from the image
 * constructor). reloadPageControl_indexPage rebuilds the buttons from scratch and fills btnArray_
 * in this order: previous-group button, page buttons, next-group button. shownButtonOfPage relies
 * on that order, and on index_, to find a page's button. setCurrentPage moves the highlight within
 * the shown group. A tap runs btnAction, which turns the button's tag into a page number and
 * passes it to the delegate.
 */
#include "tools/CustomPageControl.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {

constexpr double kPageButtonWidth = 41;
constexpr double kGroupButtonWidth = 60;
constexpr double kPageTitleSize = 11.5;

EdgeInsets pageControlInsets(double inset) { return EdgeInsets{inset, inset, inset, inset}; }

}  // namespace

CustomPageControl::CustomPageControl(const QRectF &frame, quint64 sPage, quint64 iPage,
                                     const QColor &unEnableColor, const QColor &enableColor, QWidget *parent)
    : View(frame, parent),
      sumPage_(sPage),
      index_(iPage),
      unEnableColor_(unEnableColor),
      enableColor_(enableColor) {
  // A transparent background leaves only the dots visible.
  setBackgroundColor(Qt::transparent);
}

CustomPageControl::CustomPageControl(const QRectF &frame, quint64 sPage, quint64 iPage,
                                     const QString &unEnableImage, const QString &enableImage, QWidget *parent)
    : View(frame, parent), unEnableImage_(unEnableImage), enableImage_(enableImage), type_(1) {
  // Builds the buttons at once, so type_ ends up 1 and paintEvent draws no dots.
  reloadPageControl_indexPage(sPage, iPage);
}

void CustomPageControl::setSumPage(quint64 pages) {
  sumPage_ = pages;
  update();
}

void CustomPageControl::setUnEnableColor(const QColor &color) {
  unEnableColor_ = color;
  update();
}

void CustomPageControl::setEnableColor(const QColor &color) {
  enableColor_ = color;
  update();
}

QList<Button *> CustomPageControl::btnArray() const {
  QList<Button *> buttons;
  for (const QPointer<Button> &button : btnArray_) buttons.append(button.data());
  return buttons;
}

QRectF CustomPageControl::dotRect(quint64 page) const {
  // The 3.5 centres each 6-wide dot in its 13-wide slot. Example: width 200 with 4 pages gives
  // left (200 - 52) / 2 + 3.5 = 77.5, so dot 0 is at x 77.5 and dot 1 at 90.5.
  const double left = (width() - kDotPitch * static_cast<double>(sumPage_)) / 2 + 3.5;
  return QRectF(left + kDotPitch * static_cast<double>(page), (height() - kDotDiameter) / 2, kDotDiameter,
                kDotDiameter);
}

void CustomPageControl::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  // In button mode the buttons draw themselves, and zero pages draws nothing.
  if (type_ != 0 || sumPage_ == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (quint64 page = 0; page < sumPage_; ++page) {
    painter.setBrush(page == index_ ? enableColor_ : unEnableColor_);
    painter.drawEllipse(dotRect(page));
  }
}

void CustomPageControl::reloadPageControl_indexPage(quint64 sumPage, quint64 indexPage) {
  // Removes the earlier buttons (and any other direct children) before building new ones. Their
  // QPointer entries in btnArray_ become null, and the list is emptied below.
  for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) delete child;
  setBackgroundColor(Qt::transparent);
  sumPage_ = sumPage;
  index_ = indexPage;
  type_ = 1;
  btnArray_.clear();

  // Example: 23 pages shown at page 21 gives 3 groups, group 2, remainder 3, so count is 3. At
  // page 12 it is group 1 and the count is the full 10.
  const quint64 groups = (sumPage + kGroupSize - 1) / kGroupSize;
  const quint64 group = indexPage / kGroupSize;
  const bool lastGroup = group + 1 == groups;
  const quint64 remainder = sumPage % kGroupSize;
  const quint64 count = lastGroup && remainder != 0 ? remainder : kGroupSize;
  const double w = width();
  const double h = height();
  // The page buttons are centred, and the group buttons sit just outside them. Width 500 with 3
  // page buttons gives left 188.5, previous at 128.5 and next at 311.5.
  const double left = (w - kPageButtonWidth * static_cast<double>(count)) / 2;

  const auto addButton = [this](const QRectF &frame, int tag) {
    auto *button = new Button(frame, this);
    button->setTag(tag);
    // The action holds a QPointer, so a button that is already deleted reaches btnAction as null
    // and is ignored.
    QPointer<Button> guarded(button);
    button->addTarget(
        Button::Event::TouchUpInside, [this, guarded] { btnAction(guarded); }, this);
    btnArray_.append(button);
    return button;
  };
  // Group buttons start hidden and untitled; setGroupButton shows one only when a group lies that
  // way.
  const auto groupButton = [](Button *button) {
    button->setHidden(true);
    button->setTitle(QString());
    button->setTitleColor(Qt::black);
  };
  Button *previous = addButton(QRectF(left - kGroupButtonWidth, 0, kGroupButtonWidth, h), kPrevGroupTag);
  groupButton(previous);
  for (quint64 j = 0; j < count; ++j) {
    Button *page = addButton(QRectF(left + kPageButtonWidth * static_cast<double>(j), 0, kPageButtonWidth, h),
                             kFirstPageTag + static_cast<int>(j));
    // Every page button starts dimmed; only the current page's button is lit below.
    unlight(page);
  }
  Button *next = addButton(QRectF(left + kPageButtonWidth * static_cast<double>(count), 0, kGroupButtonWidth, h),
                           kNextGroupTag);
  groupButton(next);

  // A page past the last one has no button to light.
  if (indexPage < sumPage) {
    // index_ is already assigned above, which shownButtonOfPage needs in order to pick the shown
    // group.
    if (Button *current = shownButtonOfPage(indexPage)) highlight(current, indexPage, 11);
  }

  // A group after the first has a way back, one before the last a way on; a
  // page past the last group has neither.
  const quint64 first = kGroupSize * group;
  // Example: 23 pages at page 12 (group 1). The previous button reads "1 - 10" and leads to page
  // 0. The next button reads "21 - 23" (min(30, 23) - 1 = 22) and leads to page 20.
  if (group > 0 && group < groups) {
    setGroupButton(previous, first - kGroupSize, first - 1);
    prevIndex_ = static_cast<qint64>(first - kGroupSize);
  }
  if (group + 1 < groups) {
    setGroupButton(next, first + kGroupSize, std::min(first + 2 * kGroupSize, sumPage) - 1);
    nextIndex_ = static_cast<qint64>(first + kGroupSize);
  }
}

void CustomPageControl::setGroupButton(Button *button, quint64 firstPage, quint64 lastPage) {
  // Titles are one-based: pages 0 to 9 read "1 - 10".
  button->setTitle(QStringLiteral("%1 - %2").arg(firstPage + 1).arg(lastPage + 1));
  button->setHidden(false);
}

Button *CustomPageControl::shownButtonOfPage(quint64 page) const {
  // Page buttons lie between the two group buttons; a page of another group
  // (or past a short last group) has none.
  const qsizetype pageButtons = btnArray_.size() - 2;
  // Example: index_ 12 and page 15 are both in group 1, so position 5 gives btnArray_[6]. With 3
  // page buttons shown, page 24 has position 4 and returns null.
  if (pageButtons <= 0 || page / kGroupSize != index_ / kGroupSize) return nullptr;
  const qsizetype position = static_cast<qsizetype>(page % kGroupSize);
  if (position >= pageButtons) return nullptr;
  // The + 1 skips the previous-group button at index 0.
  return btnArray_.value(position + 1).data();
}

void CustomPageControl::unlight(Button *button) {
  button->setImage(Image::named(unEnableImage_));
  button->setImageEdgeInsets(pageControlInsets(10));
}

void CustomPageControl::highlight(Button *button, quint64 page, double imageInset) {
  const Image image = Image::named(enableImage_);
  button->setImage(image);
  button->setImageEdgeInsets(pageControlInsets(imageInset));
  // The lit button shows the one-based page number in white.
  button->setTitle(QString::number(page + 1));
  button->setTitleColor(Qt::white);
  button->setTitleFont(Font::systemFont(kPageTitleSize));
  button->setTitleEdgeInsets(EdgeInsets{-2, 1 - image.size().width(), 0, -1});
}

void CustomPageControl::setCurrentPage(quint64 page) {
  // In dot mode, setting the page only repaints the dots.
  if (type_ == 0) {
    index_ = page;
    update();
    return;
  }
  // The highlight moves only among the shown group's buttons: a page of
  // another group, or past a short last group, changes nothing.
  Button *chosen = page < sumPage_ ? shownButtonOfPage(page) : nullptr;
  if (chosen == nullptr) return;
  // Looked up before index_ changes, so this finds the old page's button. Its title is cleared
  // because unlight leaves titles alone.
  if (Button *old = shownButtonOfPage(index_)) {
    unlight(old);
    old->setTitle(QString());
  }
  highlight(chosen, page, 10);
  index_ = page;
}

void CustomPageControl::btnAction(Button *button) {
  if (button == nullptr) return;
  qint64 page = 0;
  if (button->tag() == kPrevGroupTag) {
    page = prevIndex_;
  } else if (button->tag() == kNextGroupTag) {
    page = nextIndex_;
  } else {
    // A page button's tag counts from kFirstPageTag within the shown group: index_ 12 and tag 104
    // give 10 + 4 = 14.
    page = static_cast<qint64>(index_ / kGroupSize * kGroupSize) + (button->tag() - kFirstPageTag);
  }
  // The delegate may replace itself while it hears of the page.
  const std::shared_ptr<CustomPageControlDelegate> delegate = delegate_;
  if (delegate) delegate->selectPage(static_cast<quint64>(page));
}
