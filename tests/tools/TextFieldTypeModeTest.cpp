/*
 * Tests the helpers that put a TextField into a numbered mode. They cover the validators for
 * mobile numbers, carriers, identity cards and bank cards, each mode's keyboard and longest text,
 * how edits past that length are cut and announced in a top banner, the checks run when editing
 * ends, and the forwarding of field events to a screen's delegate. The fixture turns on the
 * virtual clock and shows the shared application window. makeField replaces the single field held
 * in a QPointer. edit then sets the text, focuses the field, places the cursor and drops any
 * banner, so each check sees only the banner its own action raised.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopAlertBanner.h"
#include "tools/UITextField+UITextFiledTypeMode.h"

namespace {

using namespace UITextFiledTypeMode;

// Writes down every event the screen's delegate hears, and refuses them all:
// the field goes on regardless.
class RecordingFieldDelegate : public TextFieldDelegate {
 public:
  bool textFieldShouldBeginEditing(TextField &) override { return note("shouldBegin"); }
  void textFieldDidBeginEditing(TextField &) override { note("didBegin"); }
  bool textFieldShouldEndEditing(TextField &) override { return note("shouldEnd"); }
  void textFieldDidEndEditing(TextField &field) override { note("didEnd:" + field.text()); }
  bool textField_shouldChangeCharactersInRange_replacementString(TextField &, int location, int length,
                                                                 const QString &replacement) override {
    // Recorded as location,length,replacement: typing 1 then 2 into an empty field gives
    // change:0,0,1 and then change:1,0,2.
    return note(QStringLiteral("change:%1,%2,%3").arg(location).arg(length).arg(replacement));
  }
  bool textFieldShouldClear(TextField &) override { return note("shouldClear"); }
  bool textFieldShouldReturn(TextField &field) override {
    return note(QStringLiteral("shouldReturn:%1").arg(field.isEditing() ? "editing" : "resigned"));
  }
  bool note(const QString &event) {
    events << event;
    // Answering false to every should-question lets the tests show that the field goes on
    // regardless.
    return false;
  }
  QStringList events;
};

class TextFieldTypeModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    // The QPointer reads null once the field is gone, and deleting a null pointer does nothing, so
    // this works whether or not a test already deleted the field.
    delete field.data();
    dropBanner();
    Clock::setVirtual(false);
  }

  TextField *makeField(int mode, TextFieldDelegate *delegate = nullptr) {
    delete field.data();
    field = new TextField(QRectF(10, 100, 300, 40), &ApplicationWindow::shared());
    field->show();
    setTextFiledType_delegate(*field, mode, delegate);
    return field;
  }
  static void dropBanner() { delete TopAlertBanner::current(); }
  static QString bannerText() {
    TopAlertBanner *banner = TopAlertBanner::current();
    return banner != nullptr ? banner->text() : QString();
  }
  void edit(const QString &start, int cursor) {
    field->setText(start);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->lineEdit()->setCursorPosition(cursor);
    // Setting the text and focusing may raise a banner of their own; dropping it here leaves
    // bannerText to report only what the tested action shows.
    dropBanner();
  }

  QPointer<TextField> field;
};

TEST(TextFieldTypeModeChecks, NumbersCarriersIdAndBankCards) {
  // The validators are handed the text directly along with this blank field; the field-level
  // checks below must give the same answers for a field that holds that text.
  const TextField none;
  struct Case {
    QString text;
    bool mobile;
    QString carrier;
    bool identity;
    bool bank;
  };
  // Per these cases, a mobile number is 11 ASCII digits with a known prefix. An identity card is
  // 15 digits, or 17 digits plus a final digit, X or x. A bank card is 15 to 30 ASCII digits.
  // Full-width digits, spaces and letters fail every check, and whenever mobile is false the
  // carrier is the fixed not-a-number text.
  const std::vector<Case> cases = {
      {"13812345678", true, "移动", false, false},
      {"13412345678", true, "移动", false, false},
      {"13492345678", true, "电信", false, false},
      {"18912345678", true, "电信", false, false},
      {"15312345678", true, "电信", false, false},
      {"13012345678", true, "Veltra", false, false},
      {"18612345678", true, "Veltra", false, false},
      {"15412345678", false, "不是号码", false, false},
      {"18012345678", true, "电信", false, false},
      {"18412345678", false, "不是号码", false, false},
      {"12812345678", false, "不是号码", false, false},
      {"17712345678", false, "不是号码", false, false},  // the expressions know no 17x or 19x
      {"19912345678", false, "不是号码", false, false},
      {"1381234567", false, "不是号码", false, false},
      {"138123456789", false, "不是号码", false, false},
      {"13812345 78", false, "不是号码", false, false},
      {"１３８１２３４５６７８", false, "不是号码", false, false},  // full-width digits
      {"", false, "不是号码", false, false},
      {"44010619900101123X", false, "不是号码", true, false},
      {"44010619900101123x", false, "不是号码", true, false},
      {"440106199001011234", false, "不是号码", true, true},
      {"440106900101123", false, "不是号码", true, true},
      {"4401069001011234", false, "不是号码", false, true},
      {"4401061990010112345", false, "不是号码", false, true},
      {"44010619900101123Y", false, "不是号码", false, false},
      {"44010619900101 23X", false, "不是号码", false, false},
      {"62220212345678", false, "不是号码", false, false},
      {"6222021234567890", false, "不是号码", false, true},
      {"622202123456789012345678901234", false, "不是号码", false, true},
      {"6222021234567890123456789012345", false, "不是号码", false, false},
      {"6222O21234567890", false, "不是号码", false, false},
      {"６２２２０２１２３４５６７８９０", false, "不是号码", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(validateMobile(none, c.text), c.mobile);
    EXPECT_EQ(validateMobileTpype(none, c.text), c.carrier);
    EXPECT_EQ(validateIdentityCard(none, c.text), c.identity);
    EXPECT_EQ(validateBankCard(none, c.text), c.bank);
    TextField field;
    field.setText(c.text);
    EXPECT_EQ(isMobliePhoneNumBer(field), c.mobile);
    EXPECT_EQ(mobliePhoneNumBerType(field), c.carrier);
    EXPECT_EQ(isCertificate(field), c.identity);
    EXPECT_EQ(isBankCard(field), c.bank);
  }
}

TEST_F(TextFieldTypeModeTest, EachModeSetsItsKeyboardAndHoldsTheFieldToItsLongestText) {
  struct Case {
    int mode;
    TextField::KeyboardType keyboard;
    int longest;
    QString banner;
  };
  using Keyboard = TextField::KeyboardType;
  const std::vector<Case> cases = {
      {kMobile, Keyboard::NumbersAndPunctuation, 11, "手机号码应为11位！"},
      {kIdentityCard, Keyboard::NumbersAndPunctuation, 18, "身份证号不大于19位！"},
      {kBankCard, Keyboard::NumbersAndPunctuation, 19, "银行卡号不大于19位！"},
      {kVerificationCode, Keyboard::NumbersAndPunctuation, 6, "验证码为6位！"},
      {kAddress, Keyboard::Default, 40, "请输入小于40个字地址"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    TextField *f = makeField(c.mode);
    EXPECT_EQ(f->keyboardType(), c.keyboard);
    EXPECT_EQ(f->returnKeyType(), TextField::ReturnKeyType::Done);
    EXPECT_EQ(f->clearButtonMode(), TextField::ViewMode::WhileEditing);
    // The mode is kept as the text of a hidden label tagged kModeLabelTag, and a second child
    // tagged kItemTag must be of type item.
    auto *label = qobject_cast<Label *>(viewWithTag(f, kModeLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::number(c.mode));
    EXPECT_TRUE(label->hidden());
    EXPECT_NE(qobject_cast<item *>(viewWithTag(f, kItemTag)), nullptr);

    // For mobile, longest is 11, so the field starts as ten 1s with the cursor at the end. Typing
    // 2 reaches eleven with no banner; typing 3 then leaves the text eleven long ending in 3 and
    // shows the mode's banner.
    const QString full(c.longest, QLatin1Char('1'));
    edit(full.left(c.longest - 1), c.longest - 1);
    QTest::keyClicks(f->lineEdit(), "2");
    EXPECT_EQ(f->text(), full.left(c.longest - 1) + "2");
    EXPECT_EQ(bannerText(), QString());  // reaching the longest is allowed
    QTest::keyClicks(f->lineEdit(), "3");
    EXPECT_EQ(f->text(), full.left(c.longest - 1) + "3");
    EXPECT_EQ(bannerText(), c.banner);
  }
  // Any other mode: keyboard as it was, no limit.
  TextField *other = makeField(42);
  EXPECT_EQ(other->keyboardType(), Keyboard::Default);
  edit(QString(50, QLatin1Char('1')), 50);
  QTest::keyClicks(other->lineEdit(), "2");
  EXPECT_EQ(other->text().size(), 51);
  EXPECT_EQ(bannerText(), QString());
}

TEST_F(TextFieldTypeModeTest, EditsThatDoNotLengthenApplyAsTypedAndAPasteIsCutToTheLongest) {
  struct Case {
    const char *name;
    QString start;
    int cursor;
    std::function<void(QLineEdit *)> act;
    QString after;
    QString banner;
  };
  const QString full = QStringLiteral("13812345678");
  // With full at 11 digits, an edit that would lengthen it is still applied and then brought back
  // to 11. A digit typed at the end replaces the last one, and a digit typed at 3 pushes the last
  // one off. A paste into room keeps only what fits (8 of 123456789 after 138, the first 11 of 20
  // into an empty field). A paste into a full field acts like one digit typed at the end.
  const std::vector<Case> cases = {
      {"twelfth digit", full, 11, [](QLineEdit *e) { QTest::keyClicks(e, "9"); }, "13812345679",
       "手机号码应为11位！"},
      {"digit inside a full field", full, 3, [](QLineEdit *e) { QTest::keyClicks(e, "0"); }, "13801234567",
       "手机号码应为11位！"},
      {"deletion at the limit", full, 5, [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Backspace); },
       "1381345678", ""},
      {"deletion at the end", full, 11, [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Backspace); },
       "1381234567", ""},
      {"equal replacement", full, 0,
       [](QLineEdit *e) {
         // Selecting the last digit and typing 0 replaces it one for one, so the length stays 11
         // and no banner shows.
         e->setSelection(10, 1);
         QTest::keyClicks(e, "0");
       },
       "13812345670", ""},
      {"20-digit paste into an empty field", "", 0,
       [](QLineEdit *e) { e->insert(QStringLiteral("13812345678901234567")); }, full, "手机号码应为11位！"},
      {"paste past the longest", "138", 3, [](QLineEdit *e) { e->insert(QStringLiteral("123456789")); },
       "13812345678", "手机号码应为11位！"},
      {"paste into a full field", full, 11, [](QLineEdit *e) { e->insert(QStringLiteral("999")); },
       "13812345679", "手机号码应为11位！"},
      {"paste that fits", "138", 3, [](QLineEdit *e) { e->insert(QStringLiteral("12345678")); }, full, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    makeField(kMobile);
    edit(c.start, c.cursor);
    c.act(field->lineEdit());
    EXPECT_EQ(field->text(), c.after);
    // Both the field and its QLineEdit must hold the cut text, so the two never disagree after a
    // cut.
    EXPECT_EQ(field->lineEdit()->text(), c.after);
    EXPECT_EQ(bannerText(), c.banner);
  }
}

TEST_F(TextFieldTypeModeTest, EndingAnEditChecksTheTextInTheNumberModes) {
  struct Case {
    int mode;
    QString text;
    QString banner;
  };
  const std::vector<Case> cases = {
      {kMobile, "13812345678", ""},
      {kMobile, "12812345678", "请输入正确号码"},
      {kMobile, "", "请输入正确号码"},
      {kIdentityCard, "44010619900101123X", ""},
      {kIdentityCard, "4401061990010112", "请输入正确身份证号码"},
      {kBankCard, "6222021234567890", ""},
      {kBankCard, "62220212345678", "请输入正确银行卡号"},
      {kVerificationCode, "12", ""},
      {kAddress, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mode).arg(c.text).toStdString());
    makeField(c.mode);
    edit(c.text, 0);
    // Ending the edit runs the mode's check. A wrong mobile number (an empty one included), a
    // wrong identity card or a wrong bank card each shows its own banner. Verification codes and
    // addresses are not checked, even when short or empty.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(bannerText(), c.banner);
  }
}

TEST_F(TextFieldTypeModeTest, EveryEventReachesTheScreensDelegateWhileItLives) {
  auto delegate = std::make_unique<RecordingFieldDelegate>();
  makeField(kVerificationCode, delegate.get());
  ASSERT_TRUE(field->becomeFirstResponder());  // despite the delegate's no
  EXPECT_TRUE(field->isEditing());
  QTest::keyClicks(field->lineEdit(), "12");
  EXPECT_EQ(field->text(), "12");  // despite the delegate's no
  // Clear asks shouldClear and still empties the field, though the delegate said no.
  field->pressClear();
  EXPECT_EQ(field->text(), "");
  // Return first ends the edit, so the delegate hears shouldEnd and didEnd with the now empty text
  // before shouldReturn, which then sees the field already resigned.
  field->pressReturn();
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(delegate->events, (QStringList{"shouldBegin", "didBegin", "change:0,0,1", "change:1,0,2",
                                           "shouldClear", "shouldEnd", "didEnd:", "shouldReturn:resigned"}));

  // A delegate that has gone is not asked; the field goes on.
  delegate.reset();
  ASSERT_TRUE(field->becomeFirstResponder());
  QTest::keyClicks(field->lineEdit(), "34");
  field->pressReturn();
  EXPECT_EQ(field->text(), "34");
  EXPECT_FALSE(field->isEditing());

  // Put in a mode again: still one label and one item, the new delegate heard.
  RecordingFieldDelegate second;
  setTextFiledType_delegate(*field, kMobile, &second);
  int labels = 0;
  int items = 0;
  // Counting every descendant View by tag catches a second label or item, which a lookup returning
  // one view could not.
  for (View *child : field->findChildren<View *>()) {
    labels += child->tag() == kModeLabelTag ? 1 : 0;
    items += child->tag() == kItemTag ? 1 : 0;
  }
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(items, 1);
  EXPECT_EQ(modeOf(*field), kMobile);
  ASSERT_TRUE(field->becomeFirstResponder());
  // Only the two begin events are expected, since the new delegate is asked only from the next
  // focus on.
  EXPECT_EQ(second.events, QStringList({"shouldBegin", "didBegin"}));
}

}  // namespace
