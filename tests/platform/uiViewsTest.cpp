/*
 * Checks the view layer built on Qt widgets: trees of View with tags and frames, how a layer's
 * colour, corners, alpha and shadow are drawn, how taps travel to a Button, and how Label, Image,
 * ImageView, TextField and Pasteboard behave. Tests that need real input build a ViewsScreen,
 * which shows a top-level View and waits for it to be exposed. Mouse events then pass through the
 * window's own hit testing instead of going straight to a widget. The other tests keep views
 * unshown and read results through renders, grabs or accessors. Rectangles are in points, and a
 * picture's pixel size divided by its scale gives its point size.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {

// A shown top-level screen, so events travel the way a real tap does: to the
// window, which picks the widget under the point.
class ViewsScreen {
 public:
  // The 320 x 200 root holds every frame the tap tests place, and it also holds the release point
  // at (200, 150), which lies outside the button.
  ViewsScreen() : root(QRectF(0, 0, 320, 200)) {
    root.show();
    // The tests wait for exposure first, because events sent to a window that is not yet exposed
    // are not assured to reach it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  // Points are in root coordinates, since root is the window. Sending the press through the
  // QWindow lets Qt pick the widget under the point.
  void press(QPoint at) { QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, at); }
  void release(QPoint at) { QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, at); }
  void tap(QPoint at) {
    press(at);
    release(at);
  }
  View root;
};

TEST(UiViewTest, ViewWithTagSearchesDepthFirstAndFramesKeepFractions) {
  View root(QRectF(0, 0, 100, 100));
  auto *first = new View(QRectF(0, 0, 50, 50), &root);
  auto *nested = new View(QRectF(1.5, 2.25, 10.5, 10), first);
  nested->setTag(7);
  auto *second = new View(QRectF(50, 0, 50, 50), &root);
  second->setTag(7);
  first->setTag(3);

  EXPECT_EQ(root.viewWithTag(7), nested);  // the first branch is searched to its end first
  EXPECT_EQ(root.viewWithTag(3), first);
  // Tag 0 finds root itself because the search checks the receiver before its children and root's
  // tag was never set.
  EXPECT_EQ(root.viewWithTag(0), &root);
  EXPECT_EQ(root.viewWithTag(99), nullptr);
  // The fractional origin and width come back unchanged, so frames are not snapped to whole
  // pixels.
  EXPECT_EQ(nested->frame(), QRectF(1.5, 2.25, 10.5, 10));

  // Once root is shown, the hidden child stays invisible while its sibling shows, so setHidden
  // carries through to widget visibility.
  nested->setHidden(true);
  EXPECT_TRUE(nested->hidden());
  root.show();
  EXPECT_FALSE(nested->isVisible());
  EXPECT_TRUE(second->isVisible());
}

TEST(UiViewTest, LayerLookIsDrawn) {
  View view(QRectF(0, 0, 40, 40));
  view.setBackgroundColor(Qt::blue);
  view.setCornerRadius(10);
  view.setBorderWidth(2);
  view.setBorderColor(Qt::red);
  // renderImage draws the view off-screen, so its look can be checked pixel by pixel without
  // showing a window.
  const QImage picture = view.renderImage();
  EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);  // rounded away
  EXPECT_EQ(picture.pixelColor(20, 20), QColor(Qt::blue));
  // (20, 0) is midway along the top edge, inside the 2-point border and clear of the 10-point
  // rounded corners.
  EXPECT_EQ(picture.pixelColor(20, 0), QColor(Qt::red));

  // Alpha and shadow show on a view inside another.
  View page(QRectF(0, 0, 60, 60));
  auto *child = new View(QRectF(10, 10, 40, 40), &page);
  child->setBackgroundColor(Qt::blue);
  child->setAlpha(0.5);
  // A half-alpha blue child over the page's transparent background reads about 0.5 alpha at its
  // centre; 0.02 allows for rounding.
  EXPECT_NEAR(page.renderImage().pixelColor(30, 30).alphaF(), 0.5, 0.02);
  child->setShadowOpacity(1);
  // With offset (5, 5), the shadow of the 40-point child placed at (10, 10) reaches to (55, 55),
  // so (53, 53) lies in the shadow but outside the child.
  child->setShadowOffset(QPointF(5, 5));
  const QImage withShadow = page.renderImage();
  EXPECT_LT(withShadow.pixelColor(12, 12).alphaF(), 0.9);  // still see-through with its shadow
  EXPECT_GT(withShadow.pixelColor(53, 53).alpha(), 0);     // the shadow falls outside the view

  view.setAlpha(0.5);
  view.setShadowOpacity(1);
  EXPECT_DOUBLE_EQ(view.alpha(), 0.5);
  EXPECT_EQ(view.shadowOffset(), QPointF(0, -3));  // the platform's default
  view.setShadowOpacity(0);
  view.setAlpha(1);
  // With shadow opacity back at 0 and alpha back at 1, nothing needs an effect, and the view drops
  // the effect it had set.
  EXPECT_EQ(view.graphicsEffect(), nullptr);
}

TEST(UiViewTest, TapOnALabelOverAButtonReachesTheButton) {
  ViewsScreen screen;
  auto *button = new Button(QRectF(10, 10, 100, 40), &screen.root);
  auto *label = new Label(QRectF(0, 0, 200, 60), &screen.root);  // on top, covering the button
  label->setText(QStringLiteral("标签"));
  QSignalSpy tapped(button, &Button::touchUpInside);

  // (50, 30) lies inside both the label and the button. The button getting the tap shows that the
  // label lets touches through to what lies beneath it.
  screen.tap(QPoint(50, 30));

  EXPECT_EQ(tapped.count(), 1);
}

TEST(UiViewTest, ButtonEventsFollowWhereTheTouchEnds) {
  ViewsScreen screen;
  auto *button = new Button(QRectF(10, 10, 100, 40), &screen.root);
  QSignalSpy down(button, &Button::touchDown);
  QSignalSpy inside(button, &Button::touchUpInside);
  QSignalSpy outside(button, &Button::touchUpOutside);

  // The press inside highlights the button and fires touchDown. The release at (200, 150) falls
  // outside the button's span of 10 to 110 across and 10 to 50 down.
  screen.press(QPoint(20, 20));
  EXPECT_TRUE(button->isHighlighted());
  screen.release(QPoint(200, 150));
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(outside.count(), 1);
  EXPECT_EQ(inside.count(), 0);
  EXPECT_FALSE(button->isHighlighted());

  // A whole tap inside adds one touchUpInside and leaves touchUpOutside at its earlier count of 1.
  screen.tap(QPoint(30, 30));
  EXPECT_EQ(inside.count(), 1);
  EXPECT_EQ(outside.count(), 1);
}

TEST(UiViewTest, ButtonStateValuesFallBackToNormal) {
  Button button(QRectF(0, 0, 80, 30));
  button.setTitle(QStringLiteral("普通"));
  button.setTitle(QStringLiteral("选中"), Button::Selected);
  button.setTitleColor(Qt::red, Button::Highlighted);

  EXPECT_EQ(button.currentTitle(), QStringLiteral("普通"));
  // No colour was set for Normal, so this white is the button's own default.
  EXPECT_EQ(button.currentTitleColor(), QColor(Qt::white));
  button.setHighlighted(true);
  EXPECT_EQ(button.currentTitleColor(), QColor(Qt::red));
  // Highlighted has a colour but no title, so the title falls back to the Normal one.
  EXPECT_EQ(button.currentTitle(), QStringLiteral("普通"));
  button.setHighlighted(false);
  button.setSelected(true);
  // Selected has its own title, and that title wins over Normal.
  EXPECT_EQ(button.currentTitle(), QStringLiteral("选中"));
}

TEST(UiViewTest, TextIsSetInNotoSansCjk) {
  // QFontInfo reports the font actually matched, so the test fails if that family is missing and
  // Qt substitutes another.
  const QFontInfo info(Font::systemFont(18));
  EXPECT_TRUE(info.family().startsWith(QLatin1String("Noto Sans CJK"))) << info.family().toStdString();
  EXPECT_EQ(info.pixelSize(), 18);
}

TEST(UiViewTest, LabelMeasuresWrapsAndShrinks) {
  const QFont font = Font::systemFont(14);
  const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
  // QSizeF() sets no bound, and the last argument limits the text to one line.
  const QSizeF oneLine = Label::textSize(text, font, QSizeF(), 1);
  // A width just over half the one-line width forces the 20 characters onto two lines. The next
  // checks confirm this by the width and by a height near twice one line.
  const QSizeF wrapped = Label::textSize(text, font, QSizeF(oneLine.width() / 2 + 1, 0));
  EXPECT_GT(oneLine.width(), 200);
  EXPECT_LE(wrapped.width(), oneLine.width() / 2 + 1);
  EXPECT_NEAR(wrapped.height(), 2 * oneLine.height(), 1);
  // A bounded box holds only whole lines.
  EXPECT_NEAR(Label::textSize(text, font, QSizeF(60, oneLine.height() * 1.5)).height(), oneLine.height(), 1);

  Label label(QRectF(0, 0, 100, 20));
  label.setText(text);
  label.setFont(font);
  label.setNumberOfLines(1);
  EXPECT_TRUE(label.layoutLines(100).first().endsWith(QChar(0x2026)));  // truncated at the tail
  label.setAdjustsFontSizeToFitWidth(true);
  label.setMinimumFontSize(8);
  // With shrinking on, the font used for drawing drops below 14 so more text fits the 100-point
  // width, but it stays at or above the minimum of 8.
  EXPECT_LT(Font::pointSize(label.fontForDrawing()), 14);
  EXPECT_GE(Font::pointSize(label.fontForDrawing()), 8);
}

TEST(UiViewTest, NamedImagesPreferTheScreenDensity) {
  struct Case {
    QSizeF screen;
    QString name;
    double scale;
  };
  // Each row gives a screen size in points, a name with or without extension or scale suffix, and
  // the scale of the file expected; 0 means no file is found. 375 x 667 and 320 x 568 pick 2x, 414
  // x 736 picks 3x, and an explicit @3x name keeps 3 on any screen.
  const std::vector<Case> cases = {
      {{375, 667}, QStringLiteral("arrow"), 2},           {{414, 736}, QStringLiteral("arrow.png"), 3},
      {{320, 568}, QStringLiteral("arrow.png"), 2},       {{375, 667}, QStringLiteral("arrow@3x.png"), 3},
      {{375, 667}, QStringLiteral("no-such-picture"), 0},
  };
  // ScreenMetrics is process-wide, so the size is saved here and put back after the loop for later
  // tests.
  const QSizeF saved = ScreenMetrics::size();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ScreenMetrics::setSize(c.screen);
    const Image image = Image::named(c.name);
    EXPECT_EQ(image.isNull(), c.scale == 0);
    if (!image.isNull()) {
      EXPECT_EQ(image.scale(), c.scale);
      EXPECT_EQ(image.size(), QSizeF(20, 20));  // points, whatever the density
    }
  }
  ScreenMetrics::setSize(saved);
}

TEST(UiViewTest, StretchableImageKeepsItsCorners) {
  // Red corners, a blue cap column and row: stretched, the corners stay 2x2.
  QImage bitmap(5, 5, QImage::Format_ARGB32);
  bitmap.fill(Qt::blue);
  for (int x : {0, 1, 3, 4}) {
    for (int y : {0, 1, 3, 4}) bitmap.setPixelColor(x, y, Qt::red);
  }
  // Caps of 2 on a 5-pixel bitmap leave the middle column and row (index 2) as the part that
  // stretches, and those pixels are blue. The 2-pixel caps on each side hold the red corners.
  const Image image = Image(bitmap, 1).stretchable(2, 2);
  QImage canvas(40, 40, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    image.draw(painter, QRectF(0, 0, 40, 40));
  }
  // The corners keep their 2 x 2 size at 0 to 1 and 38 to 39. The middle and the stretched edge
  // strips all come from the single blue column and row, so they are blue.
  EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(38, 38), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(20, 1), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(1, 20), QColor(Qt::blue));
}

TEST(UiViewTest, ImageViewPlacesThePictureByContentMode) {
  QImage bitmap(40, 20, QImage::Format_ARGB32);
  ImageView view(QRectF(0, 0, 100, 100));
  view.setImage(Image(bitmap, 2));  // 20 x 10 points
  // An image view ignores input by default.
  EXPECT_FALSE(view.userInteractionEnabled());
  struct Case {
    ImageView::ContentMode mode;
    QRectF rect;
  };
  // The picture is 20 x 10 points in a 100 x 100 view. Aspect fit scales it by 5 to 100 x 50,
  // centred at y 25. Aspect fill scales it by 10 to 200 x 100, centred at x -50. Center and Top
  // keep the natural size and centre it across, and Top pins it to y 0.
  const std::vector<Case> cases = {
      {ImageView::ContentMode::ScaleToFill, QRectF(0, 0, 100, 100)},
      {ImageView::ContentMode::ScaleAspectFit, QRectF(0, 25, 100, 50)},
      {ImageView::ContentMode::ScaleAspectFill, QRectF(-50, 0, 200, 100)},
      {ImageView::ContentMode::Center, QRectF(40, 45, 20, 10)},
      {ImageView::ContentMode::Top, QRectF(40, 0, 20, 10)},
  };
  for (const Case &c : cases) {
    view.setContentMode(c.mode);
    EXPECT_EQ(view.imageRect(), c.rect);
  }
}

TEST(UiViewTest, AButtonsPictureFillsItsPlaceByContentMode) {
  QImage bitmap(40, 20, QImage::Format_ARGB32);
  bitmap.fill(Qt::red);
  struct Case {
    const char *name;
    QRectF frame;
    Button::ImageContentMode mode;
    QRectF rect;
  };
  // The picture is 20 x 10 points.
  const std::vector<Case> cases = {
      {"natural, room to spare", QRectF(0, 0, 100, 100), Button::ImageContentMode::Natural,
       QRectF(40, 45, 20, 10)},
      {"natural, too big: shrinks whole", QRectF(0, 0, 10, 10), Button::ImageContentMode::Natural,
       QRectF(0, 2.5, 10, 5)},
      {"aspect fill covers a square", QRectF(0, 0, 100, 100), Button::ImageContentMode::ScaleAspectFill,
       QRectF(-50, 0, 200, 100)},
      {"aspect fill of its own size", QRectF(0, 0, 20, 10), Button::ImageContentMode::ScaleAspectFill,
       QRectF(0, 0, 20, 10)},
  };
  // Natural keeps the picture's point size and centres it, but shrinks it whole when it does not
  // fit: 20 x 10 in a 10 x 10 frame scales by 0.5 to 10 x 5 at y 2.5. Aspect fill scales by the
  // larger ratio, so a frame of the picture's own size gives back its own rect.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Button button(c.frame);
    // Natural is the mode of a new button.
    EXPECT_EQ(button.imageContentMode(), Button::ImageContentMode::Natural);
    button.setImage(Image(bitmap, 2));
    button.setImageContentMode(c.mode);
    EXPECT_EQ(button.imageContentMode(), c.mode);
    EXPECT_EQ(button.imageRect(), c.rect);
  }

  // Filled, the picture covers the content area and is cut at its edges:
  // the button's 10-point margin stays clear.
  View canvas(QRectF(0, 0, 60, 60));
  canvas.setBackgroundColor(Qt::white);
  auto *button = new Button(QRectF(10, 10, 40, 40), &canvas);
  button->setContentEdgeInsets(EdgeInsets{10, 10, 10, 10});
  button->setImage(Image(bitmap, 2));
  button->setImageContentMode(Button::ImageContentMode::ScaleAspectFill);
  // The insets leave a 20 x 20 content area at (10, 10) inside the 40-point button. Filling it
  // scales the 20 x 10 picture by 2 to 40 x 20, centred, so it spans x 0 to 40 and overhangs the
  // content area by 10 on each side.
  EXPECT_EQ(button->imageRect(), QRectF(0, 10, 40, 20));
  const QImage shot = canvas.grab().toImage();
  // grab can render at the device pixel ratio, so point positions are scaled to the grabbed
  // image's pixels.
  const double scale = shot.width() / 60.0;
  const auto at = [&](double x, double y) { return shot.pixelColor(int(x * scale), int(y * scale)); };
  EXPECT_EQ(at(30, 21), QColor(Qt::red));  // the content area's top row
  EXPECT_EQ(at(21, 39), QColor(Qt::red));
  EXPECT_EQ(at(15, 30), QColor(Qt::white));  // in the margin, where the picture reaches
  EXPECT_EQ(at(45, 30), QColor(Qt::white));
}

// Refuses any change whose inserted text contains an x, and records the field's text each time
// return is pressed.
class RecordingTextFieldDelegate : public TextFieldDelegate {
 public:
  bool textField_shouldChangeCharactersInRange_replacementString(TextField &, int, int,
                                                                 const QString &replacement) override {
    return !replacement.contains(QLatin1Char('x'));
  }
  bool textFieldShouldReturn(TextField &field) override {
    returned << field.text();
    return true;
  }
  QStringList returned;
};

TEST(UiViewTest, TextFieldAsksItsDelegate) {
  ViewsScreen screen;
  auto *field = new TextField(QRectF(10, 10, 200, 30), &screen.root);
  RecordingTextFieldDelegate delegate;
  field->setDelegate(&delegate);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);

  // The field must take focus first, so the key clicks land in its line edit and the WhileEditing
  // clear-button mode applies; the steps that follow depend on this.
  ASSERT_TRUE(field->becomeFirstResponder());
  QTest::keyClicks(field->lineEdit(), QStringLiteral("abxc"));
  EXPECT_EQ(field->text(), QStringLiteral("abc"));  // the refused "x" never lands
  // The clear button shows because the field is being edited and holds text.
  EXPECT_TRUE(field->clearButtonShown());
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(delegate.returned, QStringList{QStringLiteral("abc")});

  field->resignFirstResponder();
  EXPECT_FALSE(field->isFirstResponder());
  // After resigning, the field is no longer editing, so WhileEditing hides the clear button.
  EXPECT_FALSE(field->clearButtonShown());
  field->setSecureTextEntry(true);
  // Secure entry switches the line edit to password echo mode.
  EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
}

TEST(UiViewTest, DelegateGoneLeavesTheFieldWithoutOne) {
  TextField field(QRectF(0, 0, 100, 30));
  {
    RecordingTextFieldDelegate delegate;
    field.setDelegate(&delegate);
  }
  // The field sees its delegate destroyed and clears the pointer, so later calls find no delegate.
  EXPECT_EQ(field.delegate(), nullptr);
  field.pressReturn();  // must not reach the destroyed delegate
}

TEST(UiViewTest, PasteboardHoldsTheCopiedText) {
  // The pasteboard reads back exactly what it was given, including non-Latin text.
  Pasteboard::setString(QStringLiteral("订单 123"));
  EXPECT_EQ(Pasteboard::string(), QStringLiteral("订单 123"));
}

}  // namespace
