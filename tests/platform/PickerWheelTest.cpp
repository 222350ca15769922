#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWheelEvent>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "tests/support/Screenshots.h"

namespace {

// Rows "component-row"; records what the picker tells and, in view mode,
// which views it makes and which it is handed back.
class Wheels : public PickerWheelDataSource, public PickerWheelDelegate {
 public:
  explicit Wheels(std::vector<int> rows) : rows(std::move(rows)) {}

  int numberOfComponentsInPickerView(PickerWheel &) override { return static_cast<int>(rows.size()); }
  int pickerView_numberOfRowsInComponent(PickerWheel &, int component) override {
    return rows[static_cast<size_t>(component)];
  }
  QString pickerView_titleForRow_forComponent(PickerWheel &, int row, int component) override {
    return QStringLiteral("%1-%2").arg(component).arg(row);
  }
  View *pickerView_viewForRow_forComponent_reusingView(PickerWheel &, int row, int, View *view) override {
    if (!rowViews) return nullptr;
    if (view != nullptr) {
      offered.push_back(view);
    } else {
      view = new Label(QRectF(12, 0, 100, 20));
      made.insert(view);
    }
    static_cast<Label *>(view)->setText(QStringLiteral("view %1").arg(row));
    return view;
  }
  double pickerView_widthForComponent(PickerWheel &, int component) override {
    return widths.empty() ? 0 : widths[static_cast<size_t>(component)];
  }
  void pickerView_didSelectRow_inComponent(PickerWheel &, int row, int component) override {
    selected.emplace_back(component, row);
  }

  std::vector<int> rows;
  std::vector<double> widths;
  bool rowViews = false;
  std::set<View *> made;
  std::vector<View *> offered;
  std::vector<std::pair<int, int>> selected;  // (component, row)
};

constexpr int kPickerTop = 20;
constexpr int kMiddle = kPickerTop + 108;  // the middle band's centre in the window
constexpr int kRow = 32;

// A picker shown in a window, driven through the window as a user would.
class PickerWheelTest : public ::testing::Test {
 protected:
  void show(Wheels &wheels) {
    picker = new PickerWheel(QRectF(0, kPickerTop, 320, PickerWheel::kDefaultHeight), &root);
    picker->setDataSource(&wheels);
    picker->setDelegate(&wheels);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  void drag(int x, int fromY, int toY) {
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(x, fromY));
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
      QTest::mouseMove(root.windowHandle(), QPoint(x, fromY + (toY - fromY) * step / steps));
    }
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(x, toY));
  }
  void click(int x, int y) { QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(x, y)); }
  void turnWheel(int x, int angle) {
    const QPointF at(x, kMiddle - kPickerTop);
    QWheelEvent event(at, picker->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(picker, &event);
  }
  // Where the middle of a row's view lies in the window; -1 when off the wheel.
  int middleOfRow(int row, int component = 0) {
    const View *view = picker->viewForRow_forComponent(row, component);
    return view != nullptr ? view->mapTo(&root, QPoint(0, view->height() / 2)).y() : -1;
  }
  // Waits until the delegate has heard `count` choices and the wheels rest.
  bool waitForChoices(const Wheels &wheels, size_t count) {
    const bool heard = QTest::qWaitFor([&] { return wheels.selected.size() >= count; });
    QCoreApplication::processEvents();
    return heard && wheels.selected.size() == count;
  }

  View root{QRectF(0, 0, 320, 260)};
  PickerWheel *picker = nullptr;
};

TEST_F(PickerWheelTest, ADragComesToRestOnTheNearestRowAndTellsOnce) {
  Wheels wheels({20});
  show(wheels);

  drag(160, kMiddle, kMiddle - 70);  // a little over two rows

  ASSERT_TRUE(waitForChoices(wheels, 1));
  EXPECT_EQ(wheels.selected[0], std::make_pair(0, 2));
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
  EXPECT_EQ(middleOfRow(2), kMiddle);

  // Dragging off and back to the same row tells nothing.
  drag(160, kMiddle, kMiddle + 10);
  EXPECT_TRUE(QTest::qWaitFor([&] { return middleOfRow(2) == kMiddle; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(wheels.selected.size(), 1u);

  // Past the last row the wheel stops at it.
  drag(160, kMiddle, kMiddle - 40 * kRow);
  ASSERT_TRUE(waitForChoices(wheels, 2));
  EXPECT_EQ(wheels.selected[1], std::make_pair(0, 19));
}

TEST_F(PickerWheelTest, TheMouseWheelTurnsOneRowPerNotch) {
  Wheels wheels({5});
  show(wheels);

  turnWheel(160, -120);
  ASSERT_TRUE(waitForChoices(wheels, 1));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 1));

  turnWheel(160, -60);  // half a notch waits for the other half
  QCoreApplication::processEvents();
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  turnWheel(160, -60);
  ASSERT_TRUE(waitForChoices(wheels, 2));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 2));

  turnWheel(160, 3 * 120);  // three rows up from row 2 stops at the first
  ASSERT_TRUE(waitForChoices(wheels, 3));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 0));
  turnWheel(160, 120);  // already at the first row
  QCoreApplication::processEvents();
  EXPECT_EQ(wheels.selected.size(), 3u);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
}

TEST_F(PickerWheelTest, AClickOnARowAboveOrBelowTheBandSelectsIt) {
  Wheels wheels({20});
  show(wheels);
  picker->selectRow_inComponent_animated(5, 0, false);

  click(160, kMiddle + kRow);
  ASSERT_TRUE(waitForChoices(wheels, 1));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 6));

  click(160, kMiddle - 2 * kRow);
  ASSERT_TRUE(waitForChoices(wheels, 2));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 4));

  click(160, kMiddle + 3);  // the selected row itself
  QCoreApplication::processEvents();
  EXPECT_EQ(wheels.selected.size(), 2u);
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
}

TEST_F(PickerWheelTest, ARowTurnedOutOfSightHandsItsViewBack) {
  Wheels wheels({30});
  wheels.rowViews = true;
  show(wheels);
  const size_t firstScreen = wheels.made.size();
  EXPECT_EQ(firstScreen, 4u);  // rows 0 to 3 show below the band's middle
  View *first = picker->viewForRow_forComponent(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frame(), QRectF(12, 0, 100, 20));  // its frame is kept, inside its row

  drag(160, kMiddle, kMiddle - 5 * kRow);
  ASSERT_TRUE(waitForChoices(wheels, 1));
  EXPECT_EQ(picker->viewForRow_forComponent(0, 0), nullptr);
  ASSERT_FALSE(wheels.offered.empty());
  EXPECT_TRUE(std::find(wheels.offered.begin(), wheels.offered.end(), first) != wheels.offered.end());
  EXPECT_EQ(static_cast<Label *>(picker->viewForRow_forComponent(5, 0))->text(), QStringLiteral("view 5"));

  // All the way down and back: the views made stay those of one screen.
  for (int turn = 0; turn < 6; ++turn) drag(160, kMiddle + 80, kMiddle - 100);
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker->selectedRowInComponent(0) == 29; }));
  for (int turn = 0; turn < 6; ++turn) drag(160, kMiddle - 100, kMiddle + 80);
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker->selectedRowInComponent(0) == 0; }));
  EXPECT_LE(wheels.made.size(), 8u);  // seven rows fit the wheel at most
  EXPECT_EQ(static_cast<Label *>(picker->viewForRow_forComponent(1, 0))->text(), QStringLiteral("view 1"));
}

TEST_F(PickerWheelTest, ComponentsTurnOnTheirOwn) {
  Wheels wheels({10, 5});
  show(wheels);
  EXPECT_EQ(picker->rowSizeForComponent(1), QSizeF(160, 32));

  turnWheel(240, -2 * 120);
  ASSERT_TRUE(waitForChoices(wheels, 1));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(1, 2));
  drag(80, kMiddle, kMiddle - 3 * kRow);
  ASSERT_TRUE(waitForChoices(wheels, 2));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(0, 3));
  EXPECT_EQ(picker->selectedRowInComponent(1), 2);
  click(240, kMiddle - kRow);
  ASSERT_TRUE(waitForChoices(wheels, 3));
  EXPECT_EQ(wheels.selected.back(), std::make_pair(1, 1));
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
}

TEST_F(PickerWheelTest, SelectionReloadsAndSizes) {
  Wheels wheels({10, 0});
  wheels.widths = {100, 150};
  show(wheels);
  EXPECT_EQ(PickerWheel().frame().height(), 216);  // the platform's picker height
  EXPECT_EQ(picker->numberOfComponents(), 2);
  EXPECT_EQ(picker->rowSizeForComponent(0), QSizeF(100, 32));
  EXPECT_EQ(picker->selectedRowInComponent(1), -1);  // no rows, nothing selected
  EXPECT_EQ(static_cast<Label *>(picker->viewForRow_forComponent(0, 0))->text(), QStringLiteral("0-0"));

  picker->selectRow_inComponent_animated(7, 0, true);
  picker->selectRow_inComponent_animated(10, 0, false);  // no such row: ignored
  EXPECT_EQ(picker->selectedRowInComponent(0), 7);
  EXPECT_TRUE(QTest::qWaitFor([&] { return picker->viewForRow_forComponent(4, 0) != nullptr; }));

  wheels.rows = {4, 3};
  picker->reloadComponent(0);
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);  // the last row that still exists
  EXPECT_EQ(picker->selectedRowInComponent(1), -1);
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);
  EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
  EXPECT_TRUE(wheels.selected.empty());  // only the user's choices are told

  picker->setShowsSelectionIndicator(true);
  picker->setBackgroundColor(Qt::white);
  EXPECT_TRUE(matchesReferencePicture(root.renderImage(), QStringLiteral("PickerWheel")));
}

}  // namespace
