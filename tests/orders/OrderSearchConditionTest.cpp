/*
 * Tests the order search form, OrderSearchConditionView, shown in a window of its own. They cover
 * its layout at two widths, the conditions map it hands its delegate on 查询, how its two radio rows
 * and four text fields affect each other, reset, delegate lifetime and background taps. A
 * recording owner keeps each map it is handed. The fixture shows the form, finds fields by tag and
 * rows by their height in the box, and drives it with real taps and key clicks, each followed by a
 * few event turns. blankConditions is the map sent when nothing was typed or chosen, and
 * withValues lays a case's changes over it.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "orders/OrderSeachConditionDelegate.h"
#include "orders/OrderSearchConditionView.h"
#include "orders/SingleSelectView.h"
#include "orders/SingleSelectViewDelegate.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/ComponentsFactory.h"

namespace {

using Tag = int;
constexpr Tag kOrderCode = OrderSearchConditionView::kOrderCodeFieldTag;
constexpr Tag kPhone = OrderSearchConditionView::kPhoneFieldTag;
constexpr Tag kCertNum = OrderSearchConditionView::kCertNumFieldTag;
constexpr Tag kAgentId = OrderSearchConditionView::kAgentIdFieldTag;
// Every text field, top to bottom, at y 0, 30, 60 and 90 in the box.
const std::vector<Tag> kAllFields = {kOrderCode, kPhone, kCertNum, kAgentId};

// Builds a colour from a hex text through ComponentsFactory, for comparison with the form's
// colours.
QColor hex(const char *text) { return ComponentsFactory::createColorByHex(QString::fromLatin1(text)); }

// Stands for the order list: keeps every set of conditions it is handed.
class OrderSearchRecordingOwner : public OrderSeachConditionDelegate {
 public:
  // Appends each search in order; searchOnce checks that a tap adds exactly one.
  void didOrderConditionSearch(const QVariantMap &conditions) override { searches.append(conditions); }
  QList<QVariantMap> searches;
};

class OrderSearchRecordingRowDelegate : public SingleSelectViewDelegate {
 public:
  void singleSelectViewdidSelectValue(SingleSelectView &row) override {
    // Both values are copied at the moment of the call, so a later choice on the row cannot change
    // what was recorded.
    told.append({&row, row.orderType(), row.openStatus()});
  }
  struct Told {
    SingleSelectView *row;
    int orderType;
    int openStatus;
  };
  QList<Told> told;
};

// The conditions with nothing typed and nothing chosen.
QVariantMap blankConditions() {
  // All values are strings: empty texts, orderTypeResult "0", start "0" and count "20".
  return {{"phone", ""},       {"orderCode", ""},        {"certNum", ""},     {"orderTypeResult", "0"},
          {"developCode", ""}, {"telePhoneOrderId", ""}, {"enterWorker", ""}, {"orderResult", ""},
          {"start", "0"},      {"count", "20"}};
}

// base is taken by value, so the caller's map stays unchanged; each change overwrites its key or
// adds it.
QVariantMap withValues(QVariantMap base, const QVariantMap &changes) {
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) base.insert(it.key(), it.value());
  return base;
}

// The form shown in a window of its own, as the list's table header would
// show it.
class OrderSearchConditionTest : public ::testing::Test {
 protected:
  // Animations run instantly for every test, so frames and states are read right after a tap.
  void SetUp() override { View::setAnimationsInstant(true); }
  void TearDown() override {
    // form_ is a QPointer, so it is already null when a test deleted the form itself, and the
    // delete then does nothing.
    delete form_;
    View::setAnimationsInstant(false);
  }

  void showForm(double width = 320, std::optional<QString> developerId = std::nullopt) {
    // The developer id is stored under the key qq before the form is built. Without one nothing is
    // written, so a value stored earlier stays.
    if (developerId) UserDefaults::standard().setObject(*developerId, QStringLiteral("qq"));
    // The height is fixed at 280: the box ends at 212.5 and the buttons end at 262.
    form_ = new OrderSearchConditionView(QRectF(0, 0, width, 280));
    form_->setDelegate(&owner_);
    form_->show();
    // A failure here returns only from showForm; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  }

  TextField *field(Tag tag) const { return qobject_cast<TextField *>(form_->viewWithTag(tag)); }
  View *box() const { return form_->viewWithTag(OrderSearchConditionView::kBoxTag); }
  // The open-state row, then the order-type row.
  std::vector<SingleSelectView *> rows() const {
    std::vector<SingleSelectView *> found;
    // Rows are sorted by their y in the box, so index 0 is the upper, open-state row whatever
    // order findChildren returns.
    for (SingleSelectView *row : box()->findChildren<SingleSelectView *>()) found.push_back(row);
    std::sort(found.begin(), found.end(),
              [](SingleSelectView *a, SingleSelectView *b) { return a->frame().y() < b->frame().y(); });
    return found;
  }
  // at throws when fewer than two rows were found.
  SingleSelectView *openRow() const { return rows().at(0); }
  SingleSelectView *typeRow() const { return rows().at(1); }
  Button *actionButton(const QString &title) const {
    // Only the form's direct children are searched, matched by their normal-state title; null when
    // none matches.
    for (Button *button : form_->findChildren<Button *>(Qt::FindDirectChildrenOnly))
      if (button->titleForState(Button::Normal) == title) return button;
    return nullptr;
  }
  Button *radio(SingleSelectView *row, Tag tag) const {
    return qobject_cast<Button *>(row->viewWithTag(tag));
  }

  static void settle() {
    // Three event turns let the events posted by a tap run before anything is checked.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
  void tapCentre(QWidget *widget) {
    ASSERT_NE(widget, nullptr);
    tapIn(widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    settle();
  }
  // A tap into the field, then ASCII keys.
  void typeInto(Tag tag, const QString &keys) {
    TextField *target = field(tag);
    tapCentre(target);
    // The tap must have started editing, or the keys would go nowhere; they are sent to the line
    // edit inside the TextField.
    ASSERT_TRUE(target->isEditing());
    QTest::keyClicks(target->lineEdit(), keys);
    settle();
  }
  void tapSearch() { tapCentre(actionButton(QStringLiteral("查询"))); }
  void tapReset() { tapCentre(actionButton(QStringLiteral("重置"))); }
  QVariantMap searchOnce() {
    const qsizetype before = owner_.searches.size();
    tapSearch();
    EXPECT_EQ(owner_.searches.size(), before + 1);
    // Returns the last recorded map, or an empty one when nothing was ever recorded.
    return owner_.searches.isEmpty() ? QVariantMap() : owner_.searches.last();
  }

  QPointer<OrderSearchConditionView> form_;
  OrderSearchRecordingOwner owner_;
};

TEST_F(OrderSearchConditionTest, LaysOutTheBoxFieldsRowsAndButtonsForTheWidth) {
  for (double width : {320.0, 375.0}) {
    SCOPED_TRACE(width);
    showForm(width);
    EXPECT_EQ(form_->backgroundColor(), QColor(Qt::white));
    // The box sits 13.5 in from each side, so a width of 320 gives a box 293 wide.
    const double boxWidth = width - 27;
    EXPECT_EQ(box()->frame(), QRectF(13.5, 12.5, boxWidth, 200));
    EXPECT_DOUBLE_EQ(box()->cornerRadius(), 5);
    EXPECT_DOUBLE_EQ(box()->borderWidth(), 1);
    EXPECT_EQ(box()->borderColor(), hex("#959595"));

    const struct {
      Tag tag;
      double y;
      QString placeholder;
    } fields[] = {{kOrderCode, 0, "订单号"},
                  {kPhone, 30, "收货人手机号码"},
                  {kCertNum, 60, "入网人证件号码"},
                  {kAgentId, 90, "Tasvel者ID"}};
    for (const auto &expected : fields) {
      SCOPED_TRACE(expected.tag);
      TextField *f = field(expected.tag);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->parentWidget(), box());
      // Fields are inset 11 on each side of the box: 293 - 22 = 271 wide at width 320.
      EXPECT_EQ(f->frame(), QRectF(11, expected.y, boxWidth - 22, 30));
      EXPECT_EQ(f->placeholder(), expected.placeholder);
      EXPECT_EQ(f->lineEdit()->palette().color(QPalette::PlaceholderText), hex("#959595"));
      EXPECT_EQ(f->textColor(), hex("#333333"));
      EXPECT_DOUBLE_EQ(Font::pointSize(f->font()), 13);
      EXPECT_EQ(f->textAlignment(), Qt::AlignLeft);
      EXPECT_EQ(f->clearButtonMode(), TextField::ViewMode::WhileEditing);
      EXPECT_EQ(f->returnKeyType(), TextField::ReturnKeyType::Done);
      EXPECT_EQ(f->delegate(), form_.data());
      EXPECT_EQ(f->text(), QString());
    }

    std::vector<double> lines;
    for (View *child : box()->findChildren<View *>(Qt::FindDirectChildrenOnly)) {
      // One-point-high direct children are taken as separator lines: four under the fields and one
      // under the open-state row.
      if (child->frame().height() == 1) {
        EXPECT_EQ(child->frame(), QRectF(0, child->frame().y(), boxWidth, 1));
        EXPECT_EQ(child->backgroundColor(), hex("#959595"));
        lines.push_back(child->frame().y());
      }
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<double>{30, 60, 90, 120, 150}));

    std::vector<std::pair<QString, QRectF>> labels;
    for (Label *label : box()->findChildren<Label *>(Qt::FindDirectChildrenOnly)) {
      labels.push_back({label->text(), label->frame()});
      EXPECT_EQ(label->textColor(), hex("#333333"));
      EXPECT_DOUBLE_EQ(Font::pointSize(label->font()), 13);
    }
    EXPECT_EQ(labels, (std::vector<std::pair<QString, QRectF>>{{"开户状态:", QRectF(11, 120, 60, 30)},
                                                               {"订单类型:", QRectF(11, 150, 60, 30)}}));

    ASSERT_EQ(rows().size(), 2U);
    EXPECT_FALSE(openRow()->isOrderType());
    // Rows start at 73, right of the 60-wide labels at 11, and stop 11 short of the box's right
    // edge: 293 - 84 = 209 wide at width 320.
    EXPECT_EQ(openRow()->frame(), QRectF(73, 120, boxWidth - 84, 30));
    EXPECT_TRUE(typeRow()->isOrderType());
    EXPECT_EQ(typeRow()->frame(), QRectF(73, 150, boxWidth - 84, 50));
    EXPECT_EQ(openRow()->delegate(), form_.data());
    EXPECT_EQ(typeRow()->delegate(), form_.data());

    // Two buttons share the width less two 13.5 margins and a 5 gap: (320 - 32) / 2 = 144 each.
    const double buttonWidth = (width - 32) / 2;
    Button *reset = actionButton("重置");
    Button *search = actionButton("查询");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(reset->frame(), QRectF(13.5, 225, buttonWidth, 37));
    EXPECT_EQ(search->frame(), QRectF(13.5 + buttonWidth + 5, 225, buttonWidth, 37));
    EXPECT_TRUE(reset->imageForState(Button::Normal).isNull());
    EXPECT_FALSE(search->imageForState(Button::Normal).isNull());
    // Search's image lies left of its title, allowing half a point.
    EXPECT_LT(search->imageRect().right(), search->titleRect().left() + 0.5);
    for (Button *button : {reset, search}) {
      EXPECT_EQ(button->titleColorForState(Button::Normal), QColor(Qt::white));
      EXPECT_EQ(button->backgroundColor(), hex("#F96C00"));
      EXPECT_DOUBLE_EQ(button->cornerRadius(), 5);
      EXPECT_DOUBLE_EQ(button->borderWidth(), 1);
      EXPECT_EQ(button->borderColor(), hex("#F96C00"));
    }
    // Deleted here so that the next width shows a new form.
    delete form_;
  }
}

TEST_F(OrderSearchConditionTest, HeldButtonGlowsUntilLetGo) {
  showForm();
  Button *search = actionButton("查询");
  const QPoint centre = search->mapTo(form_, QPoint(search->width() / 2, search->height() / 2));
  // Press and release go to the window at the button's centre, so the button is held between them.
  QTest::mousePress(form_->windowHandle(), Qt::LeftButton, {}, centre);
  EXPECT_DOUBLE_EQ(search->shadowOpacity(), 1);
  EXPECT_EQ(search->shadowColor(), QColor(Qt::red));
  QTest::mouseRelease(form_->windowHandle(), Qt::LeftButton, {}, centre);
  EXPECT_DOUBLE_EQ(search->shadowOpacity(), 0);
}

TEST_F(OrderSearchConditionTest, AgentIdFieldStartsWithTheDeveloperIdWhenThereIsOne) {
  const struct {
    const char *name;
    std::optional<QString> stored;
    QString shown;
  } cases[] = {{"absent", std::nullopt, ""}, {"empty", QString(""), ""}, {"set", QString("QD-77"), "QD-77"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The stored id is removed first, so the absent case sees no value left by an earlier case or
    // test.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("qq"));
    showForm(320, c.stored);
    EXPECT_EQ(field(kAgentId)->text(), c.shown);
    for (Tag tag : {kOrderCode, kPhone, kCertNum}) EXPECT_EQ(field(tag)->text(), QString());
    // The prefilled text is what 查询 sends as developCode.
    EXPECT_EQ(searchOnce().value("developCode").toString(), c.shown);
    delete form_;
  }
}

// What the agent chooses and types, in that order, and what "查询" then
// hands over.
TEST_F(OrderSearchConditionTest, SearchHandsOverTheConditionsOfWhatWasTypedAndChosen) {
  const struct {
    const char *name;
    std::vector<Tag> openTaps;  // radio tags of the open-state row, in order
    std::vector<Tag> typeTaps;  // radio tags of the order-type row, in order
    std::vector<std::pair<Tag, QString>> typed;
    QVariantMap expected;  // changes to the blank conditions
  } cases[] = {
      {"untouched", {}, {}, {}, {{"developCode", "QD-77"}}},
      {"fields and opened",
       {102},
       {},
       {{kOrderCode, "A1001"}, {kPhone, "13800000000"}, {kCertNum, "44010419900101123X"}},
       {{"orderCode", "A1001"},
        {"phone", "13800000000"},
        {"certNum", "44010419900101123X"},
        {"developCode", "QD-77"},
        {"orderResult", "0"}}},
      {"not opened", {101}, {}, {}, {{"developCode", "QD-77"}, {"orderResult", "1"}}},
      {"back to all", {102, 100}, {}, {}, {{"developCode", "QD-77"}}},
      {"agent typed over the prefill", {}, {}, {{kAgentId, "9"}}, {{"developCode", "QD-779"}}},
      {"telephone marketing",
       {},
       {101},
       {{kAgentId, "T100"}},
       {{"orderTypeResult", "1"}, {"telePhoneOrderId", "T100"}}},
      {"centralised opening",
       {101},
       {102},
       {{kAgentId, "W7"}, {kPhone, "139"}},
       {{"orderTypeResult", "2"}, {"enterWorker", "W7"}, {"phone", "139"}, {"orderResult", "1"}}},
      {"back to agent orders",
       {},
       {101, 100},
       {{kAgentId, "D9"}},
       {{"orderTypeResult", "0"}, {"developCode", "D9"}}},
      {"telephone marketing, no agent id",
       {},
       {101},
       {{kOrderCode, "B2"}},
       {{"orderTypeResult", "1"}, {"orderCode", "B2"}}},
  };
  // As the cases show, open-state tags 100, 101 and 102 give orderResult "", "1" and "0".
  // Order-type tag 100 sends the agent-id field as developCode, 101 as telePhoneOrderId and 102 as
  // enterWorker, with orderTypeResult 0, 1 or 2.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    owner_.searches.clear();
    // Each case starts from a new form prefilled with QD-77 and an empty record.
    showForm(320, QStringLiteral("QD-77"));
    for (Tag tag : c.openTaps) tapCentre(radio(openRow(), tag));
    for (Tag tag : c.typeTaps) tapCentre(radio(typeRow(), tag));
    // Typing comes after the taps. Choosing an order type empties every field, which is why QD-77
    // is absent in those cases, while typing "9" on the untouched prefill appends to make QD-779.
    for (const auto &[tag, keys] : c.typed) typeInto(tag, keys);
    EXPECT_EQ(searchOnce(), withValues(blankConditions(), c.expected));
    // Searching again sends the same: the fields and choices stay.
    EXPECT_EQ(searchOnce(), withValues(blankConditions(), c.expected));
    delete form_;
  }
}

TEST_F(OrderSearchConditionTest, SearchEndsEditingAndTakesTheTextBeingTyped) {
  showForm();
  typeInto(kCertNum, "440104");
  ASSERT_TRUE(field(kCertNum)->isEditing());
  // The text is taken while the field is still editing, and the search ends that editing.
  EXPECT_EQ(searchOnce().value("certNum").toString(), "440104");
  EXPECT_FALSE(field(kCertNum)->isEditing());
}

TEST_F(OrderSearchConditionTest, RadioRowsStartOnTheirFirstButtonAndHoldOneChoice) {
  showForm();
  const struct {
    const char *name;
    bool orderType;
    QStringList titles;
    std::vector<int> values;  // by tag 100, 101, 102
  } rowsExpected[] = {{"open state", false, {"全部", "未开户", "已开户"}, {0, 1, 2}},
                      {"order type", true, {"Tasvel者订单", "电话营销", "集中开户"}, {3, 1, 2}}};
  // Open-state buttons sit side by side. The third order-type button wraps to y 25 and ends at 45,
  // inside the order-type row's 50-point height.
  const QRectF openFrames[] = {QRectF(0, 0, 43.5, 30), QRectF(53.5, 0, 54, 30), QRectF(117.5, 0, 54, 30)};
  const QRectF typeFrames[] = {QRectF(0, 0, 80, 30), QRectF(90, 0, 70, 30), QRectF(0, 25, 70, 20)};
  // Images are compared by bitmap cache key; the two keys must differ for these checks to mean
  // anything.
  const qint64 checked = Image::named("check.png").bitmap().cacheKey();
  const qint64 unchecked = Image::named("un-check.png").bitmap().cacheKey();
  ASSERT_NE(checked, unchecked);

  for (const auto &expected : rowsExpected) {
    SCOPED_TRACE(expected.name);
    SingleSelectView *row = expected.orderType ? typeRow() : openRow();
    // value reads what this row sets; otherValue reads the value it never sets, which must stay 0.
    auto value = [&] { return expected.orderType ? row->orderType() : row->openStatus(); };
    auto otherValue = [&] { return expected.orderType ? row->openStatus() : row->orderType(); };
    auto chosenTags = [&] {
      std::vector<Tag> chosen;
      for (Tag tag = 100; tag <= 102; ++tag)
        if (radio(row, tag)->isSelected()) chosen.push_back(tag);
      return chosen;
    };
    for (Tag tag = 100; tag <= 102; ++tag) {
      Button *button = radio(row, tag);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->currentTitle(), expected.titles.at(tag - 100));
      EXPECT_EQ(button->frame(), (expected.orderType ? typeFrames : openFrames)[tag - 100]);
      EXPECT_EQ(button->titleColorForState(Button::Normal), QColor(Qt::black));
      // 13 points, or smaller where the title would not fit beside the mark
      // ("Tasvel者订单" in its 80 points); the whole title shows in the frame.
      const bool shrinks = expected.orderType && tag == 100;
      EXPECT_EQ(Font::pointSize(button->titleFont()) < 13, shrinks);
      EXPECT_GE(Font::pointSize(button->titleFont()), 9);
      EXPECT_GE(button->titleRect().width() + 0.5,
                QFontMetricsF(button->titleFont()).horizontalAdvance(button->currentTitle()));
      EXPECT_LE(button->titleRect().right(), button->width() + 0.5);
      EXPECT_EQ(button->imageForState(Button::Normal).bitmap().cacheKey(), unchecked);
      EXPECT_EQ(button->imageForState(Button::Selected).bitmap().cacheKey(), checked);
      EXPECT_EQ(button->imageForState(Button::Highlighted).bitmap().cacheKey(), checked);
      // The mark at the left edge, 12 high, the title after it.
      EXPECT_NEAR(button->imageRect().left(), 0, 0.01);
      EXPECT_DOUBLE_EQ(button->imageRect().height(), 12);
      EXPECT_GE(button->titleRect().left(), button->imageRect().right());
    }
    // Both rows start on tag 100, whose value is 0 for open state but 3 for order type.
    EXPECT_EQ(chosenTags(), std::vector<Tag>{100});
    EXPECT_EQ(value(), expected.values[0]);
    // The sequence repeats 101 and goes back to 100, so a repeated choice and a return both leave
    // exactly one selection.
    for (Tag tag : {102, 101, 101, 100, 102}) {
      SCOPED_TRACE(tag);
      tapCentre(radio(row, tag));
      EXPECT_EQ(chosenTags(), std::vector<Tag>{tag});
      EXPECT_EQ(radio(row, tag)->currentImage().bitmap().cacheKey(), checked);
      EXPECT_EQ(value(), expected.values[tag - 100]);
      EXPECT_EQ(otherValue(), 0);
    }
  }
}

TEST_F(OrderSearchConditionTest, RowTellsItsDelegateOnlyOfANewChoice) {
  for (bool orderType : {false, true}) {
    SCOPED_TRACE(orderType);
    OrderSearchRecordingRowDelegate listener;
    // A row built alone with no form; the bool picks the order-type variant.
    auto row = std::make_unique<SingleSelectView>(QRectF(0, 0, 240, 50), orderType);
    // The first button is chosen before anyone listens.
    EXPECT_TRUE(radio(row.get(), 100)->isSelected());
    row->setDelegate(&listener);
    // segment is called directly with a button, with no tap; choosing the button already selected
    // tells no one.
    row->segment(*radio(row.get(), 100));
    EXPECT_TRUE(listener.told.isEmpty());
    row->segment(*radio(row.get(), 102));
    ASSERT_EQ(listener.told.size(), 1);
    EXPECT_EQ(listener.told[0].row, row.get());
    // Tag 102 gives 2 on the row's own value and 0 on the other value.
    EXPECT_EQ(listener.told[0].orderType, orderType ? 2 : 0);
    EXPECT_EQ(listener.told[0].openStatus, orderType ? 0 : 2);
    // A delegate that has gone is not called.
    {
      OrderSearchRecordingRowDelegate shortLived;
      row->setDelegate(&shortLived);
    }
    // This choice is made with a delegate that was destroyed at the end of the block; the
    // selection must still change.
    row->segment(*radio(row.get(), 101));
    EXPECT_TRUE(radio(row.get(), 101)->isSelected());
  }
}

TEST_F(OrderSearchConditionTest, ChoosingAnOrderTypeEmptiesTheFieldsAndRenamesTheAgentId) {
  const struct {
    Tag tap;
    int selectOrderType;
    QString placeholder;
  } cases[] = {{101, 1, "电话营销ID"}, {102, 2, "工号"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tap);
    showForm(320, QStringLiteral("QD-77"));
    typeInto(kOrderCode, "A1");
    typeInto(kPhone, "138");
    typeInto(kCertNum, "4401");
    tapCentre(radio(typeRow(), c.tap));
    // The form's value follows the row's: 1 for tag 101 and 2 for tag 102, with 3 for tag 100
    // below.
    EXPECT_EQ(form_->selectOrderType(), c.selectOrderType);
    // All four fields are empty afterwards, including the QD-77 prefill, and none is still
    // editing.
    for (Tag tag : kAllFields) {
      EXPECT_EQ(field(tag)->text(), QString()) << tag;
      EXPECT_FALSE(field(tag)->isEditing()) << tag;
    }
    EXPECT_EQ(field(kAgentId)->placeholder(), c.placeholder);
    // Back to agent orders: the first placeholder again.
    typeInto(kAgentId, "X");
    tapCentre(radio(typeRow(), 100));
    EXPECT_EQ(form_->selectOrderType(), 3);
    EXPECT_EQ(field(kAgentId)->text(), QString());
    // Going back to tag 100 also empties the field and restores the Tasvel者ID placeholder.
    EXPECT_EQ(field(kAgentId)->placeholder(), "Tasvel者ID");
    delete form_;
  }
}

TEST_F(OrderSearchConditionTest, ChoicesThatChangeNoOrderTypeKeepTheFields) {
  const struct {
    const char *name;
    bool typeRowTapped;
    Tag tap;
    int selectOpenStatus;
    bool endsEditing;  // a tap on the button already chosen is no choice at all
  } cases[] = {{"the order type already chosen", true, 100, 0, false},
               {"the open state already chosen", false, 100, 0, false},
               {"another open state", false, 101, 1, true},
               {"opened", false, 102, 2, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    showForm(320, QStringLiteral("QD-77"));
    typeInto(kOrderCode, "A1");
    // A new open state ends editing but keeps the text; a tap on the button already chosen changes
    // nothing at all.
    tapCentre(radio(c.typeRowTapped ? typeRow() : openRow(), c.tap));
    EXPECT_EQ(field(kOrderCode)->text(), "A1");
    EXPECT_EQ(field(kAgentId)->text(), "QD-77");
    EXPECT_EQ(field(kOrderCode)->isEditing(), !c.endsEditing);
    // This stays 0 even after tag 100 is tapped, whose row value is 3: the form's value changes
    // only when a different order type is chosen.
    EXPECT_EQ(form_->selectOrderType(), 0);
    EXPECT_EQ(form_->selectOpenStatus(), c.selectOpenStatus);
    delete form_;
  }
}

TEST_F(OrderSearchConditionTest, ResetEmptiesTheFieldsKeepsTheChoicesAndSendsNothing) {
  showForm(320, QStringLiteral("QD-77"));
  tapCentre(radio(openRow(), 102));
  tapCentre(radio(typeRow(), 102));
  for (Tag tag : kAllFields) typeInto(tag, "77");
  // The agent-id field was typed last, so it is still editing when reset is tapped.
  ASSERT_TRUE(field(kAgentId)->isEditing());
  tapReset();
  EXPECT_TRUE(owner_.searches.isEmpty());
  for (Tag tag : kAllFields) {
    EXPECT_EQ(field(tag)->text(), QString()) << tag;
    EXPECT_FALSE(field(tag)->isEditing()) << tag;
  }
  // Reset leaves both radio choices in place, and with them the 工号 placeholder that order type 102
  // gave.
  EXPECT_TRUE(radio(openRow(), 102)->isSelected());
  EXPECT_TRUE(radio(typeRow(), 102)->isSelected());
  EXPECT_EQ(field(kAgentId)->placeholder(), "工号");
  // A later search still carries the choices, orderTypeResult 2 and orderResult 0, with every
  // field empty.
  EXPECT_EQ(searchOnce(), withValues(blankConditions(), {{"orderTypeResult", "2"}, {"orderResult", "0"}}));
}

TEST_F(OrderSearchConditionTest, SearchReachesOnlyAnOwnerThatIsStillThere) {
  showForm();
  {
    OrderSearchRecordingOwner gone;
    // The owner is destroyed at the end of the block; the line after it checks that the form's
    // delegate then reads null.
    form_->setDelegate(&gone);
  }
  EXPECT_EQ(form_->delegate(), nullptr);
  tapSearch();  // nobody to tell
  form_->setDelegate(nullptr);
  tapSearch();
  EXPECT_TRUE(owner_.searches.isEmpty());
  form_->setDelegate(&owner_);
  // The restored owner gets exactly one map, and nothing from the two earlier taps.
  EXPECT_EQ(searchOnce(), blankConditions());
}

TEST_F(OrderSearchConditionTest, BackgroundTapEndsEditingButNotOnAFieldOrButton) {
  showForm();
  typeInto(kPhone, "1");
  // On the field being edited and on the margin of the form.
  tapCentre(field(kPhone));
  EXPECT_TRUE(field(kPhone)->isEditing());
  // The point (5, 100) lies left of the box, which starts at 13.5.
  tapIn(form_, QPointF(5, 100));
  settle();
  EXPECT_FALSE(field(kPhone)->isEditing());
  // Inside the box, on the label left of the rows.
  typeInto(kOrderCode, "2");
  // The point (30, 135) falls on the 开户状态: label, which spans 11 to 71 across and 120 to 150 down.
  tapIn(box(), QPointF(30, 135));
  settle();
  EXPECT_FALSE(field(kOrderCode)->isEditing());
  // The return key ends editing of its field.
  typeInto(kCertNum, "3");
  // pressReturn ends editing and keeps the text.
  field(kCertNum)->pressReturn();
  EXPECT_FALSE(field(kCertNum)->isEditing());
  EXPECT_EQ(field(kCertNum)->text(), "3");

  GestureRecognizer *tap = nullptr;
  // The background tap recognizer is the one whose delegate is the form itself.
  for (GestureRecognizer *recognizer : form_->gestureRecognizers())
    if (recognizer->delegate() == form_.data()) tap = recognizer;
  ASSERT_NE(tap, nullptr);
  const struct {
    const char *name;
    QWidget *widget;
    bool takes;
  } touches[] = {{"form", form_, true},
                 {"box", box(), true},
                 {"row", openRow(), true},
                 {"field", field(kPhone), false},
                 {"field's text", field(kPhone)->lineEdit(), false},
                 {"field's clear button", field(kPhone)->clearButton(), false},
                 {"radio button", radio(typeRow(), 101), false},
                 {"search", actionButton("查询"), false},
                 {"reset", actionButton("重置"), false}};
  for (const auto &t : touches) {
    SCOPED_TRACE(t.name);
    // The form is asked directly whether a touch on each widget reaches that recognizer. Fields,
    // their parts and the buttons are left to handle their own touches.
    EXPECT_EQ(form_->gestureRecognizer_shouldReceiveTouch(*tap, Touch(t.widget, QPointF(), 0)), t.takes);
  }
}

TEST_F(OrderSearchConditionTest, Screenshot) {
  for (double width : {320.0, 375.0}) {
    showForm(width, QStringLiteral("QD-77"));
    typeInto(kOrderCode, "A1001");
    tapCentre(radio(openRow(), 101));
    EXPECT_TRUE(
        matchesReferencePicture(form_->renderImage(), QStringLiteral("order-search-form-%1").arg(width)));
    delete form_;
  }
}

}  // namespace
