/*
 * Builds PhotoScrollView strips of 100 by 80 cells with a recording delegate and checks their
 * look, layout, captions, the four fills, short and long presses on caption labels, scroll
 * reporting and remote pictures. The fixture runs on the virtual Clock, so press lengths are
 * exact, and rebuilds the strip for each case through newStrip, which also gives it a right arrow
 * view. Cells are looked up by tag among the direct children of the inner scroll view's content
 * view; the remote test switches to real time to wait on a local DevServer.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/LogCapture.h"
#include "tools/PhotoScrollView.h"
#include "tools/RemoteImageView.h"
#include "tools/UITCLabel.h"

namespace {

class RecordingStripDelegate : public UIPhotoScrollViewDelegate {
 public:
  void clickPhoto_withSender(PhotoScrollView &, UITCLabel &sender) override {
    // Records the column of the tapped label, e.g. "click 1" for the second cell.
    calls.append(QStringLiteral("click %1").arg(sender.nColumnNum()));
  }
  void scrollDidEnd_withScrollView(PhotoScrollView &strip, ScrollView &scrollView) override {
    // Each scroll report must name the strip's own inner scroll view.
    EXPECT_EQ(&scrollView, strip.photoScrollView());
    calls.append("scroll");
  }
  QStringList calls;
};

// Sends a press and a release straight to the label at the same point, with the virtual clock
// moved between them, so the label measures exactly this hold.
void pressFor(UITCLabel &label, qint64 milliseconds) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&label, &press);
  Clock::advance(milliseconds);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&label, &release);
}

class PhotoScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::setVirtual(true); }
  void TearDown() override {
    // The strip is built without a parent, so it is freed here; the QPointer is null if no strip
    // was built.
    delete strip.data();
    Clock::setVirtual(false);
  }

  PhotoScrollView *newStrip(double width, qsizetype cells, float gap, const QVariantList &texts = {}) {
    // Each call replaces the last strip, so a loop of cases keeps one strip alive at a time.
    delete strip.data();
    strip = new PhotoScrollView(QRectF(0, 0, width, 80));
    strip->setDelegate(&delegate);
    strip->setPhotoWidth(100);
    strip->setPhotoViewHeight(80);
    strip->setColSpan(gap);
    QVariantList names;
    for (qsizetype i = 0; i < cells; ++i) names.append(QStringLiteral("defaultImage.png"));
    strip->setPhotoNameArr(names);
    strip->setTextArr(texts);
    // The arrow is a child of the strip at its right edge; the layout tests read whether it is
    // hidden.
    arrow = new View(QRectF(width - 20, 30, 20, 20), strip);
    strip->setRightArrow(arrow);
    strip->layoutPhotoView();
    return strip;
  }
  template <typename T = View>
  T *cell(int tag) {
    for (View *child : strip->photoScrollView()->contentView()->findChildren<View *>(Qt::FindDirectChildrenOnly)) {
      // Returns null when no direct child has the tag or that child is not a T.
      if (child->tag() == tag) return qobject_cast<T *>(child);
    }
    return nullptr;
  }

  QPointer<PhotoScrollView> strip;
  QPointer<View> arrow;
  RecordingStripDelegate delegate;
};

TEST_F(PhotoScrollViewTest, IsBlackAndKeepsItsFrame) {
  newStrip(320, 3, 0);
  EXPECT_EQ(strip->backgroundColor(), QColor(Qt::black));
  EXPECT_EQ(strip->photoViewFrame(), QRectF(0, 0, 320, 80));
  EXPECT_EQ(strip->photoScrollView()->frame(), QRectF(0, 0, 320, 80));
  EXPECT_FALSE(strip->photoScrollView()->showsVerticalScrollIndicator());
  EXPECT_TRUE(strip->photoScrollView()->showsHorizontalScrollIndicator());
}

// The content is the cells with a gap between each two; the right arrow
// goes when everything fits.
TEST_F(PhotoScrollViewTest, LaysOutTheCellsAndHidesTheArrowWhenAllFit) {
  struct Case {
    double width;
    qsizetype cells;
    float gap;
    float content;
    bool arrowHidden;
  };
  // Content is n*100 plus the gaps between cells: 3 cells with gap 0, read as 3, give 300 + 6 =
  // 306; 4 cells give 409, past 320, so the arrow shows; 3 cells with gap 10 give exactly 320,
  // which still hides the arrow at width 320 but not at width 319.
  const Case cases[] = {
      {320, 3, 0, 306, true},  // a gap of 0 means 3 points
      {320, 4, 0, 409, false},
      {320, 3, 10, 320, true},
      {319, 3, 10, 320, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.cells << " cells, gap " << c.gap << ", width " << c.width);
    newStrip(c.width, c.cells, c.gap)->fillData();
    EXPECT_EQ(strip->contentWidth(), c.content);
    EXPECT_EQ(strip->photoScrollView()->contentSize(), QSizeF(c.content, 80));
    EXPECT_EQ(arrow->hidden(), c.arrowHidden);
    const double step = 100 + (c.gap == 0 ? 3 : c.gap);
    // The last picture, tag 501 + n - 1, starts at step*(n-1): 4 cells with gap 0 put it at 309.
    EXPECT_EQ(cell(501 + int(c.cells) - 1)->frame(), QRectF(step * double(c.cells - 1), 0, 100, 80));
  }
}

// Captions: past the end of a short list they are empty; only the first
// cell takes the selected colour.
TEST_F(PhotoScrollViewTest, FillDataCaptionsEachCell) {
  auto *inCaption = new View(QRectF(0, 0, 10, 10));
  // Three captions for four cells; the second is a view, which goes inside label 101 instead of
  // becoming text.
  newStrip(320, 4, 0, {QStringLiteral("一"), QVariant::fromValue<QObject *>(inCaption), QStringLiteral("三")});
  QVariantList names = strip->photoNameArr();
  names[3] = QVariant::fromValue(nullptr);  // not a name: no picture
  strip->setPhotoNameArr(names);
  strip->setFirstSelected(true);
  strip->setTextSelectedColor(Qt::yellow);
  strip->fillData();
  struct Expected {
    QString text;
    QColor colour;
    bool selected;
  };
  // The fourth entry is listed, but the loop checks only cells 0 to 2; the fourth cell's picture
  // is checked on its own below.
  const Expected expected[] = {{"一", Qt::yellow, true}, {"", Qt::white, false}, {"三", Qt::white, false},
                               {"", Qt::white, false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto *label = cell<UITCLabel>(100 + i);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), expected[i].text);
    EXPECT_EQ(label->textColor(), expected[i].colour);
    EXPECT_EQ(label->isSelected(), expected[i].selected);
    EXPECT_EQ(label->nColumnNum(), i);
    EXPECT_TRUE(label->userInteractionEnabled());
    EXPECT_FALSE(cell<ImageView>(501 + i)->image().isNull());
  }
  EXPECT_EQ(inCaption->parentWidget(), cell(101));
  // The null name leaves picture 504 without an image.
  EXPECT_TRUE(cell<ImageView>(504)->image().isNull());
  // Unselected captions take the strip's colour once it has one.
  newStrip(320, 2, 0, {QStringLiteral("a"), QStringLiteral("b")});
  strip->setTextColor(Qt::green);
  strip->fillData();
  EXPECT_EQ(cell<UITCLabel>(100)->textColor(), QColor(Qt::green));
}

TEST_F(PhotoScrollViewTest, TheOtherFillsPlaceTheirCellsAsTheirKindSays) {
  struct Case {
    const char *name;
    std::function<void(PhotoScrollView &)> fill;
    int tag;       // of the second cell
    double x;      // of the second cell
    bool isLabel;  // else a picture
  };
  // With a gap of 10, fillImage and fillLabel put the second cell at 106 while fillView puts it at
  // 110; the second cell's tag is 500, 101 and 1 respectively.
  const Case cases[] = {
      {"images", [](PhotoScrollView &s) { s.fillImage(); }, 500, 106, false},
      {"labels", [](PhotoScrollView &s) { s.fillLabel(); }, 101, 106, true},
      {"views", [](PhotoScrollView &s) { s.fillView(); }, 1, 110, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    newStrip(320, 3, 10, {QStringLiteral("a"), QStringLiteral("b")});
    c.fill(*strip);
    const QList<View *> cells = strip->photoScrollView()->contentView()->findChildren<View *>(Qt::FindDirectChildrenOnly);
    // fillView makes a cell per caption, the others one per picture.
    EXPECT_EQ(cells.size(), c.tag == 1 ? 2 : 3);
    View *second = cells.at(1);
    EXPECT_EQ(second->tag(), c.tag);
    EXPECT_EQ(second->frame(), QRectF(c.x, 0, 100, 80));
    EXPECT_EQ(qobject_cast<UITCLabel *>(second) != nullptr, c.isLabel);
  }
  // Labels past the captions' end are empty.
  newStrip(320, 3, 0, {QStringLiteral("a")});
  strip->fillLabel();
  EXPECT_EQ(cell<UITCLabel>(100)->text(), "a");
  EXPECT_EQ(cell<UITCLabel>(102)->text(), "");
}

// A short press taps the photo; a press of half a second or more is a long
// one, which only the log hears.
TEST_F(PhotoScrollViewTest, LabelsTellAShortPressFromALongOne) {
  struct Case {
    qint64 ms;
    QStringList log;
    QStringList calls;
  };
  // The boundary is 500 ms: 499 still counts as a tap and reaches the delegate as column 1, while
  // 500 is a long press that only logs.
  const Case cases[] = {{490, {"tcLabelAction1"}, {"click 1"}}, {499, {"tcLabelAction1"}, {"click 1"}},
                        {500, {"tcLabelAction2"}, {}}, {1200, {"tcLabelAction2"}, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ms);
    newStrip(320, 3, 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})->fillData();
    delegate.calls.clear();
    LogCapture log;
    pressFor(*cell<UITCLabel>(101), c.ms);
    EXPECT_EQ(log.lines, c.log);
    EXPECT_EQ(delegate.calls, c.calls);
  }
  // A label whose target is gone sends nothing.
  auto *label = new UITCLabel(QRectF(0, 0, 50, 20));
  int sent = 0;
  {
    QObject target;
    label->LineNum_ColumnNum_target_action1_action2(
        2, 3, &target, [&](UITCLabel &) { ++sent; }, [&](UITCLabel &) { ++sent; });
    pressFor(*label, 10);
  }
  pressFor(*label, 10);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(label->nLineNum(), 2);
  delete label;
}

TEST_F(PhotoScrollViewTest, ReportsScrollingToTheDelegate) {
  newStrip(320, 6, 0)->fillImage();
  ScrollView &inner = *strip->photoScrollView();
  strip->scrollViewDidScroll(inner);
  strip->scrollViewDidEndDragging_willDecelerate(inner, true);
  strip->scrollViewDidEndDragging_willDecelerate(inner, false);
  strip->scrollViewWillBeginDragging(inner);
  strip->scrollViewWillBeginDecelerating(inner);
  strip->scrollViewDidEndDecelerating(inner);
  // Of these six callbacks, three reach the delegate as scroll reports.
  EXPECT_EQ(delegate.calls, (QStringList{"scroll", "scroll", "scroll"}));
  delegate.calls.clear();
  // Moving the inner scroll view's offset reaches the delegate through the strip, once.
  inner.setContentOffset(QPointF(50, 0));
  EXPECT_EQ(delegate.calls, QStringList{"scroll"});
}

TEST_F(PhotoScrollViewTest, RemoteCellsLoadTheirAddressesAndLeaveNullsAlone) {
  // Real time, since the download runs over a local server; virtual time is put back at the end.
  Clock::setVirtual(false);
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  newStrip(320, 2, 0);
  // A null entry still gets a cell but no address.
  strip->setPhotoNameArr({server.baseUrl() + "img/home_banner_feiyoung.jpg", QVariant::fromValue(nullptr)});
  strip->fillRemoteImage(QStringLiteral("defaultImage.png"));
  const QList<RemoteImageView *> cells = strip->findChildren<RemoteImageView *>();
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(cells[0]->tag(), 500);
  EXPECT_EQ(cells[1]->frame(), QRectF(106, 0, 100, 80));
  EXPECT_EQ(cells[0]->localFolder(), RemoteImageView::defaultPath());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cells[0]->isDownloading(); }, 15000));
  EXPECT_EQ(cells[0]->imageView()->image().size(), QSizeF(750, 200));
  EXPECT_TRUE(cells[1]->imageUrl().isEmpty());
  // Only the real address reaches the server.
  EXPECT_EQ(server.getRequests().size(), 1);
  Clock::setVirtual(true);
}

}  // namespace
