/*
 * Tests CustomPageControl in two modes. Built with colours, it is type 0 and draws centred dots,
 * painting the current one in the second colour. Built with icon names, it is type 1, a numbered
 * bar that shows one group of ten page buttons tagged 100 and up. The bar sits between a
 * previous-group button tagged 1000 and a next-group button tagged 1001, which are hidden when
 * there is no neighbouring group. Pages are zero-based while titles count from 1. Touching a
 * button only reports a page to the delegate; the bar changes only through setCurrentPage.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "tools/CustomPageControl.h"

namespace {

struct PageChoices : CustomPageControlDelegate {
  // Records each selected page, in order.
  void selectPage(quint64 page) override { pages.push_back(page); }
  std::vector<quint64> pages;
};

// The numbered bar's page buttons with their tags and titles, and the two
// group buttons' titles ("" when hidden).
struct BarLook {
  std::vector<int> tags;
  // Titles of several lit buttons would be concatenated, so one lit button gives exactly its page
  // number.
  QString lit;  // the title of the one page button with a title
  QString previous;
  QString next;
};

BarLook barLook(const CustomPageControl &bar) {
  BarLook look;
  const QList<Button *> buttons = bar.btnArray();
  // Skips the first and last entries, which are the group buttons; the page buttons lie between
  // them.
  for (qsizetype i = 1; i + 1 < buttons.size(); ++i) {
    look.tags.push_back(buttons[i]->tag());
    if (!buttons[i]->titleForState(Button::Normal).isEmpty()) look.lit += buttons[i]->titleForState(Button::Normal);
  }
  const auto groupTitle = [](Button *button) {
    // A hidden group button counts as an empty title.
    return button->isHidden() ? QString() : button->titleForState(Button::Normal);
  };
  look.previous = groupTitle(buttons.first());
  look.next = groupTitle(buttons.last());
  return look;
}

std::vector<int> tagsFrom(int count) {
  std::vector<int> tags;
  // For example, tagsFrom(5) gives 100 to 104.
  for (int j = 0; j < count; ++j) tags.push_back(100 + j);
  return tags;
}

TEST(CustomPageControlTest, TheDotsSitCentredAndTheCurrentOneIsLit) {
  CustomPageControl dots(QRectF(0, 0, 52, 20), 4, 1, Qt::white, QColor(255, 128, 0));
  EXPECT_EQ(dots.type(), 0);
  // With four dots in 52 pixels, each dot gets a 13-pixel slot and is 6 wide, centred in its slot,
  // so its left edge is 13 * page + 3.5; its top is (20 - 6) / 2 = 7.
  const std::vector<double> lefts = {3.5, 16.5, 29.5, 42.5};
  for (quint64 page = 0; page < 4; ++page) EXPECT_EQ(dots.dotRect(page), QRectF(lefts[page], 7, 6, 6));

  const auto pixel = [&dots](quint64 page) {
    // A translucent widget on a transparent image leaves unpainted pixels at alpha 0, so the
    // sampled colour is the dot itself.
    dots.setAttribute(Qt::WA_TranslucentBackground);
    QImage image(52, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dots.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(dots.dotRect(page).center().toPoint());
  };
  EXPECT_EQ(pixel(1), QColor(255, 128, 0));
  EXPECT_EQ(pixel(0), QColor(Qt::white));
  dots.setCurrentPage(3);
  EXPECT_EQ(dots.index(), 3u);
  EXPECT_EQ(pixel(3), QColor(255, 128, 0));
  EXPECT_EQ(pixel(1), QColor(Qt::white));

  dots.setSumPage(0);
  // With zero pages nothing is painted where the first dot was.
  EXPECT_EQ(pixel(0).alpha(), 0);
}

// Groups of ten: the shown group's buttons, the lit page and the buttons to
// the neighbouring groups.
TEST(CustomPageControlTest, TheNumberedBarShowsTheGroupOfThePage) {
  struct Case {
    quint64 pages;
    quint64 page;
    BarLook look;
    qint64 prevIndex;
    qint64 nextIndex;
  };
  // Reading the first case: page 12 of 25 falls in the group for pages 10 to 19, so the lit title
  // is "13". The neighbouring groups are labelled "1 - 10" and "21 - 25", and their first pages
  // are 0 and 20. The last group of 25 pages holds five buttons. An index of -1 means that case
  // does not check it.
  const Case cases[] = {
      {25, 12, {tagsFrom(10), "13", "1 - 10", "21 - 25"}, 0, 20},
      {25, 22, {tagsFrom(5), "23", "11 - 20", ""}, 10, -1},
      {8, 3, {tagsFrom(8), "4", "", ""}, -1, -1},
      {20, 4, {tagsFrom(10), "5", "", "11 - 20"}, -1, 10},
      {20, 19, {tagsFrom(10), "20", "1 - 10", ""}, 0, -1},
      {30, 0, {tagsFrom(10), "1", "", "11 - 20"}, -1, 10},
      // Past the last page of a short last group: no button to light.
      {25, 27, {tagsFrom(5), "", "11 - 20", ""}, 10, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 pages, page %2").arg(c.pages).arg(c.page).toStdString());
    CustomPageControl bar(QRectF(0, 0, 320, 30), c.pages, c.page, QStringLiteral("icon"),
                          QStringLiteral("icon"));
    EXPECT_EQ(bar.type(), 1);
    const BarLook look = barLook(bar);
    EXPECT_EQ(look.tags, c.look.tags);
    EXPECT_EQ(look.lit, c.look.lit);
    EXPECT_EQ(look.previous, c.look.previous);
    EXPECT_EQ(look.next, c.look.next);
    if (c.prevIndex >= 0) {
      EXPECT_EQ(bar.prevIndex(), c.prevIndex);
    }
    if (c.nextIndex >= 0) {
      EXPECT_EQ(bar.nextIndex(), c.nextIndex);
    }

    // Buttons 41 wide, centred, the group buttons 60 wide at either side.
    const QList<Button *> buttons = bar.btnArray();
    // For ten buttons, (320 - 410) / 2 = -45, so the row starts left of the frame and the previous
    // button sits at -105. For five buttons the row starts at 57.5.
    const double left = (320 - 41.0 * static_cast<double>(c.look.tags.size())) / 2;
    EXPECT_EQ(buttons.first()->frame(), QRectF(left - 60, 0, 60, 30));
    EXPECT_EQ(buttons.first()->tag(), 1000);
    EXPECT_EQ(buttons[1]->frame(), QRectF(left, 0, 41, 30));
    EXPECT_EQ(buttons.last()->frame(), QRectF(left + 41.0 * static_cast<double>(c.look.tags.size()), 0, 60, 30));
    EXPECT_EQ(buttons.last()->tag(), 1001);
  }
}

TEST(CustomPageControlTest, TheLitPageButtonLooksAsAfterARebuildOrAMove) {
  CustomPageControl bar(QRectF(0, 0, 320, 30), 25, 12, QStringLiteral("icon"), QStringLiteral("icon"));
  // Entry 1 is page 10, the first of the group, so entry 3 is page 12, the lit one.
  Button *lit = bar.btnArray()[3];
  const double imageWidth = Image::named(QStringLiteral("icon")).size().width();
  EXPECT_EQ(lit->imageEdgeInsets(), (EdgeInsets{11, 11, 11, 11}));
  EXPECT_EQ(lit->titleColorForState(Button::Normal), QColor(Qt::white));
  EXPECT_EQ(lit->titleFont(), Font::systemFont(11.5));
  // The lit title is pulled left by the icon's width so that it sits over the image.
  EXPECT_EQ(lit->titleEdgeInsets(), (EdgeInsets{-2, 1 - imageWidth, 0, -1}));
  // An unlit button gets insets of 10 against the lit button's 11.
  EXPECT_EQ(bar.btnArray()[4]->imageEdgeInsets(), (EdgeInsets{10, 10, 10, 10}));

  // Moving within the shown group takes the title and the larger insets off the old button, and
  // puts the title on entry 6, which is page 15.
  bar.setCurrentPage(15);
  EXPECT_EQ(bar.index(), 15u);
  EXPECT_EQ(lit->titleForState(Button::Normal), "");
  EXPECT_EQ(lit->imageEdgeInsets(), (EdgeInsets{10, 10, 10, 10}));
  Button *moved = bar.btnArray()[6];
  EXPECT_EQ(moved->titleForState(Button::Normal), "16");
  EXPECT_EQ(moved->imageEdgeInsets(), (EdgeInsets{10, 10, 10, 10}));
}

// The highlight never leaves the shown buttons: pages of other groups, or
// past a short last group, leave the bar as it was.
TEST(CustomPageControlTest, MovingTheHighlightStaysAmongTheShownButtons) {
  struct Case {
    quint64 pages;
    quint64 shown;
    quint64 wanted;
    quint64 index;
    QString lit;
  };
  // 25 pages shown at 22 display the group for pages 20 to 24. Wanting 27 or 25 falls outside
  // those buttons, so index and lit title stay at 22 and "23". Wanting 3 from the group at 12
  // belongs to another group and changes nothing.
  const Case cases[] = {
      {25, 22, 24, 24, "25"},  // the last page of a short group
      {25, 22, 27, 22, "23"},  // past the short group's buttons
      {25, 22, 25, 22, "23"},  // one past the last page
      {25, 12, 3, 12, "13"},   // a page of another group
      {25, 12, 19, 19, "20"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 of %2 shown, %3 wanted").arg(c.shown).arg(c.pages).arg(c.wanted).toStdString());
    CustomPageControl bar(QRectF(0, 0, 320, 30), c.pages, c.shown, QStringLiteral("icon"), QStringLiteral("icon"));
    const qsizetype buttons = bar.btnArray().size();
    bar.setCurrentPage(c.wanted);
    EXPECT_EQ(bar.index(), c.index);
    EXPECT_EQ(barLook(bar).lit, c.lit);
    // Moving the highlight never rebuilds the buttons.
    EXPECT_EQ(bar.btnArray().size(), buttons);
  }
}

TEST(CustomPageControlTest, ButtonsReportTheirPageAndLeaveTheBarToTheDelegate) {
  CustomPageControl bar(QRectF(0, 0, 320, 30), 25, 12, QStringLiteral("icon"), QStringLiteral("icon"));
  auto choices = std::make_shared<PageChoices>();
  bar.setDelegate(choices);
  struct Case {
    int tag;
    quint64 page;
  };
  // Tag 105 is the sixth button of the group that starts at page 10, so it reports page 15. The
  // group buttons report the first page of the neighbouring groups, 0 and 20.
  for (const Case c : {Case{105, 15}, Case{100, 10}, Case{1000, 0}, Case{1001, 20}}) {
    SCOPED_TRACE(c.tag);
    choices->pages.clear();
    for (Button *button : bar.btnArray()) {
      if (button->tag() == c.tag) button->touchUpInside();
    }
    EXPECT_EQ(choices->pages, std::vector<quint64>{c.page});
    // The bar stays on page 12; it changes only through setCurrentPage.
    EXPECT_EQ(bar.index(), 12u);
  }
  bar.setDelegate(nullptr);
  bar.btnArray()[1]->touchUpInside();  // nobody to tell: nothing happens
}

}  // namespace
