/*
 * Tests text fields, a text view and the keyboard notifications, driving them with simulated
 * clicks and key presses through a real shown window. The fixture builds a screen-sized root view
 * with two fields that share one recording delegate, plus a text view. A listener records every
 * keyboard notification with its end frame and animation duration. Most tests compare the delegate
 * log and the notification list to exact sequences, so the order of delegate calls and
 * notifications is part of what they check. Later tests place inputs on screens inside a
 * navigation controller on the shared application window, and the last test taps and drags on a
 * field directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "tests/support/CoveringKeyboard.h"

namespace {

// Every delegate call, in order, as "operation" or "operation:details".
class RecordingFieldDelegate : public TextFieldDelegate {
 public:
  // Returning allowBegin lets a test refuse the start of editing; a false here keeps the field
  // from becoming first responder.
  bool textFieldShouldBeginEditing(TextField &field) override {
    log << name(field) + QStringLiteral(" shouldBegin");
    return allowBegin;
  }
  void textFieldDidBeginEditing(TextField &field) override {
    log << name(field) + QStringLiteral(" didBegin");
  }
  bool textFieldShouldEndEditing(TextField &field) override {
    log << name(field) + QStringLiteral(" shouldEnd");
    return allowEnd;
  }
  void textFieldDidEndEditing(TextField &field) override { log << name(field) + QStringLiteral(" didEnd"); }
  // Edit requests go into their own list as "location,length,replacement", so a backspace that
  // removes the character at index 2 reads "2,1,". With no onChange set, every edit is allowed.
  bool textField_shouldChangeCharactersInRange_replacementString(TextField &field, int location, int length,
                                                                 const QString &replacement) override {
    changes << QStringLiteral("%1,%2,%3").arg(location).arg(length).arg(replacement);
    return !onChange || onChange(field, location, length, replacement);
  }
  bool textFieldShouldClear(TextField &field) override {
    log << name(field) + QStringLiteral(" shouldClear");
    return allowClear;
  }
  // Always agrees to the return; resignOnReturn alone decides whether the field also gives up
  // editing, so a test can check that return by itself keeps the field editing.
  bool textFieldShouldReturn(TextField &field) override {
    log << name(field) + QStringLiteral(" shouldReturn");
    if (resignOnReturn) field.resignFirstResponder();
    return true;
  }

  // Each entry starts with the field's object name, so one delegate can serve both fields and the
  // log still tells them apart.
  static QString name(const TextField &field) { return field.objectName(); }

  bool allowBegin = true;
  bool allowEnd = true;
  bool allowClear = true;
  bool resignOnReturn = false;
  // Decides each asked edit when set, and may change the field's text itself before it answers.
  std::function<bool(TextField &, int, int, const QString &)> onChange;
  QStringList log;
  QStringList changes;
};

// The keyboard notifications heard, with the end frame each carried.
class KeyboardListener : public QObject {
 public:
  // Each notification heard appends to all three lists at once, so index i in heard, frames and
  // durations describes the same notification. A key that a notification lacks reads as an empty
  // rectangle or 0.0.
  KeyboardListener() {
    for (const QString &name : {Keyboard::willShowNotification, Keyboard::didShowNotification,
                                Keyboard::willHideNotification, Keyboard::didHideNotification}) {
      NotificationCenter::defaultCenter().addObserver_name_object(
          this, name, nullptr, [this](const NotificationCenter::Notification &note) {
            heard << note.name;
            frames << note.userInfo.value(Keyboard::frameEndUserInfoKey).toRectF();
            durations << note.userInfo.value(Keyboard::animationDurationUserInfoKey).toDouble();
          });
    }
  }
  // Clears the three lists together so their indices keep matching.
  void clear() {
    heard.clear();
    frames.clear();
    durations.clear();
  }
  QStringList heard;
  QList<QRectF> frames;
  QList<double> durations;
};

// A show or a hide always comes as a will/did pair; tests join these lists to expect several
// rounds in a row.
const QStringList kKeyboardShown{Keyboard::willShowNotification, Keyboard::didShowNotification};
const QStringList kKeyboardHidden{Keyboard::willHideNotification, Keyboard::didHideNotification};

// A shown screen with two fields and a text view; the user clicks into
// them through the window, as a finger would tap.
class TextInputTest : public ::testing::Test {
 protected:
  // The root covers the whole screen, so the keyboard frames the tests expect are given in screen
  // coordinates.
  TextInputTest() : root(QRectF(QPointF(0, 0), ScreenMetrics::size())) {
    first = new TextField(QRectF(10, 20, 200, 30), &root);
    first->setObjectName(QStringLiteral("first"));
    second = new TextField(QRectF(10, 70, 200, 30), &root);
    second->setObjectName(QStringLiteral("second"));
    textView = new TextView(QRectF(10, 120, 200, 100), &root);
    first->setDelegate(&delegate);
    second->setDelegate(&delegate);
    root.show();
    // Waits for an active window so the clicks each test makes reach it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&root));
  }
  // Restores the default panel source, because tests install sources that capture their own
  // locals.
  ~TextInputTest() override { Keyboard::setPanelSource({}); }

  // Maps the widget's centre into root coordinates and clicks on the window handle, so the
  // window's own hit testing picks the target, as a real tap would.
  void click(QWidget *widget) {
    const QPoint at = widget->mapTo(&root, widget->rect().center());
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, at);
  }
  // Keys go where the application's focus is, as from a real keyboard.
  static void type(const QString &keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
  static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // Declared before root, so root and its inputs are destroyed first, while the delegate and
  // listener they report to still exist.
  RecordingFieldDelegate delegate;
  KeyboardListener keyboard;
  View root;
  TextField *first;
  TextField *second;
  TextView *textView;
};

TEST_F(TextInputTest, TypingAsksTheDelegateAndARefusedEditKeepsTheText) {
  // A maximum length of four, as forms limit their fields.
  delegate.onChange = [](TextField &field, int, int length, const QString &replacement) {
    // Length after the edit: the fifth key gives 4 - 0 + 1 = 5 and is refused; the later backspace
    // gives 4 - 1 + 0 = 3.
    return field.text().size() - length + replacement.size() <= 4;
  };
  click(first);
  ASSERT_TRUE(first->isFirstResponder());
  EXPECT_EQ(QApplication::focusWidget(), first->lineEdit());
  EXPECT_EQ(delegate.log, (QStringList{"first shouldBegin", "first didBegin"}));

  type(QStringLiteral("12345"));
  EXPECT_EQ(first->text(), QStringLiteral("1234"));  // the fifth digit never lands
  press(Qt::Key_Left);
  press(Qt::Key_Backspace);
  EXPECT_EQ(first->text(), QStringLiteral("124"));
  type(QStringLiteral("9"));
  EXPECT_EQ(first->text(), QStringLiteral("1294"));
  // Trace: each digit is asked at the current end; Left puts the cursor before '4', so Backspace
  // removes '3' at index 2 ("2,1,"), and '9' goes in at index 2.
  EXPECT_EQ(delegate.changes, (QStringList{"0,0,1", "1,0,2", "2,0,3", "3,0,4", "4,0,5", "2,1,", "2,0,9"}));
}

TEST_F(TextInputTest, ADelegateMayCutTheTextWhileAnEditIsAsked) {
  // Reaching the limit cuts the text to one less, then lets the key land:
  // the newest digit replaces the last one.
  delegate.onChange = [](TextField &field, int, int, const QString &) {
    // "1234" has four characters: the delegate cuts it to "123" and allows the edit, so '5' lands
    // at the end.
    if (field.text().size() >= 4) field.setText(field.text().left(3));
    return true;
  };
  first->setText(QStringLiteral("1234"));
  click(first);
  press(Qt::Key_End);
  type(QStringLiteral("5"));
  EXPECT_EQ(first->text(), QStringLiteral("1235"));

  // Cutting and refusing keeps what the delegate set.
  delegate.onChange = [](TextField &field, int, int, const QString &) {
    // The text is replaced and the edit is refused, so the field keeps "12" and the typed '6'
    // never appears.
    field.setText(QStringLiteral("12"));
    return false;
  };
  type(QStringLiteral("6"));
  EXPECT_EQ(first->text(), QStringLiteral("12"));
}

TEST_F(TextInputTest, TheClearButtonShowsAsItsModeSaysAndClearsOnlyWhenTheDelegateAgrees) {
  struct Case {
    TextField::ViewMode mode;
    bool whileEditing;
    bool otherwise;
  };
  // Each row gives the expected visibility while editing and while not editing, for a field that
  // has text.
  const std::vector<Case> cases = {
      {TextField::ViewMode::Never, false, false},
      {TextField::ViewMode::WhileEditing, true, false},
      {TextField::ViewMode::UnlessEditing, false, true},
      {TextField::ViewMode::Always, true, true},
  };
  first->setText(QStringLiteral("abc"));
  for (const Case &c : cases) {
    first->setClearButtonMode(c.mode);
    // Checked before the click, while no input is editing.
    EXPECT_EQ(first->clearButton()->isVisible(), c.otherwise) << static_cast<int>(c.mode);
    click(first);
    EXPECT_EQ(first->clearButton()->isVisible(), c.whileEditing) << static_cast<int>(c.mode);
    // Ends editing by force so the next mode starts from a field that is not editing.
    root.endEditing(true);
  }

  first->setClearButtonMode(TextField::ViewMode::WhileEditing);
  click(first);
  delegate.log.clear();
  delegate.allowClear = false;
  // Both clicks ask shouldClear; only the second, once the delegate agrees, empties the field.
  click(first->clearButton());
  EXPECT_EQ(first->text(), QStringLiteral("abc"));
  delegate.allowClear = true;
  click(first->clearButton());
  EXPECT_EQ(first->text(), QString());
  EXPECT_EQ(delegate.log, (QStringList{"first shouldClear", "first shouldClear"}));
  EXPECT_TRUE(delegate.changes.isEmpty());  // clearing is not an edit to ask about
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_FALSE(first->clearButton()->isVisible());  // nothing left to clear
}

// Return only asks the delegate: the text gains no line break and the field keeps editing. Enter
// asks the same way, and here the delegate resigns.
TEST_F(TextInputTest, ReturnAsksShouldReturnWhichMayDismissTheKeyboard) {
  first->setReturnKeyType(TextField::ReturnKeyType::Done);
  click(first);
  type(QStringLiteral("ab"));
  delegate.log.clear();
  press(Qt::Key_Return);
  EXPECT_EQ(delegate.log, QStringList{"first shouldReturn"});
  EXPECT_EQ(first->text(), QStringLiteral("ab"));
  EXPECT_TRUE(first->isFirstResponder());

  delegate.resignOnReturn = true;
  keyboard.clear();
  press(Qt::Key_Enter);
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_EQ(keyboard.heard, kKeyboardHidden);
}

TEST_F(TextInputTest, TheKeyboardShowsOnceWhileAnyInputEditsAndCarriesItsFrame) {
  // With this 216-high panel in place, the expected frame is a full-width band of that height at
  // the bottom of the screen.
  const CoveringKeyboard panel(216);
  const QRectF shown(0, ScreenMetrics::height() - 216, ScreenMetrics::width(), 216);
  click(first);
  EXPECT_EQ(keyboard.heard, kKeyboardShown);
  EXPECT_EQ(keyboard.frames, (QList<QRectF>{shown, shown}));
  // Both will and did carry the same frame and a 0.25 duration.
  EXPECT_EQ(keyboard.durations, (QList<double>{0.25, 0.25}));
  EXPECT_TRUE(Keyboard::isVisible());
  EXPECT_EQ(Responder::firstResponderView(), first);

  // Moving to the next field, and on to the text view, keeps the keyboard up.
  delegate.log.clear();
  click(second);
  // The new field is asked to begin before the old one is asked to end; only then does the old one
  // end and the new one begin.
  EXPECT_EQ(delegate.log,
            (QStringList{"second shouldBegin", "first shouldEnd", "first didEnd", "second didBegin"}));
  EXPECT_TRUE(second->isFirstResponder());
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_EQ(QApplication::focusWidget(), second->lineEdit());
  click(textView);
  EXPECT_TRUE(textView->isFirstResponder());
  // Still a single show pair: moving between inputs sends no hide and no second show.
  EXPECT_EQ(keyboard.heard, kKeyboardShown);

  keyboard.clear();
  EXPECT_TRUE(root.endEditing(false));
  EXPECT_EQ(Responder::firstResponderView(), nullptr);
  EXPECT_FALSE(textView->isEditing());
  EXPECT_EQ(keyboard.heard, kKeyboardHidden);
  // The hidden frame is a zero-height rectangle at the bottom edge of the screen.
  const QRectF hidden(0, ScreenMetrics::height(), ScreenMetrics::width(), 0);
  EXPECT_EQ(keyboard.frames, (QList<QRectF>{hidden, hidden}));

  // A first responder that goes away takes the keyboard with it.
  second->becomeFirstResponder();
  keyboard.clear();
  delete second;
  EXPECT_EQ(keyboard.heard, kKeyboardHidden);
  EXPECT_EQ(Responder::firstResponderView(), nullptr);

  // A view that goes with the first responder inside gives the keyboard up
  // while it and the field are still whole: a screen that hears the keyboard
  // go may still move its view.
  auto *box = new View(QRectF(0, 150, 200, 100), &root);
  auto *inner = new TextField(QRectF(10, 10, 100, 30), box);
  ASSERT_TRUE(inner->becomeFirstResponder());
  // metaObject is virtual, so a call made during a destructor reports the class being destroyed.
  // Getting "View" and "TextField" therefore shows the hide was announced before either destructor
  // ran.
  const QObject *boxObject = box;
  const QObject *innerObject = inner;
  QStringList seenAsItHid;
  QObject hearer;
  NotificationCenter::defaultCenter().addObserver_name_object(
      &hearer, Keyboard::willHideNotification, nullptr, [&](const NotificationCenter::Notification &) {
        seenAsItHid << QString::fromLatin1(boxObject->metaObject()->className())
                    << QString::fromLatin1(innerObject->metaObject()->className());
      });
  keyboard.clear();
  delete box;
  EXPECT_EQ(keyboard.heard, kKeyboardHidden);
  EXPECT_EQ(seenAsItHid, (QStringList{"View", "TextField"}));
  EXPECT_EQ(Responder::firstResponderView(), nullptr);
}

// A shown panel covers only the part of its rectangle that lies inside the screen-sized window:
// the second row, at h - 260 with height 300, covers 260. A hidden panel, or one wholly below the
// window, covers nothing.
TEST_F(TextInputTest, TheKeyboardFrameIsThePartOfTheWindowAShownPanelCovers) {
  const double w = ScreenMetrics::width();
  const double h = ScreenMetrics::height();
  const QRectF nothing(0, h, w, 0);
  const struct {
    const char *name;
    Keyboard::Panel panel;
    QRectF frame;
  } cases[] = {
      {"no panel", {false, QRectF()}, nothing},
      {"shown over the bottom", {true, QRectF(0, h - 260, w, 300)}, QRectF(0, h - 260, w, 260)},
      {"shown below the window", {true, QRectF(0, h + 40, w, 216)}, nothing},
      {"a rectangle that does not show", {false, QRectF(0, h - 216, w, 216)}, nothing},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Captures the row by reference; the source is replaced on the next round and reset after the
    // loop.
    Keyboard::setPanelSource([&c] { return c.panel; });
    EXPECT_EQ(Keyboard::coveredFrame(), c.frame);
    EXPECT_EQ(Keyboard::coveredHeight(), c.frame.height());
    keyboard.clear();
    click(first);
    ASSERT_TRUE(first->isFirstResponder());
    EXPECT_EQ(keyboard.heard, kKeyboardShown);
    EXPECT_EQ(keyboard.frames, (QList<QRectF>{c.frame, c.frame}));
    keyboard.clear();
    EXPECT_TRUE(root.endEditing(false));
    // A hide carries the empty frame whatever the panel reports.
    EXPECT_EQ(keyboard.frames, (QList<QRectF>{nothing, nothing}));
  }
  // Qt's own input method: the test platform shows no panel.
  Keyboard::setPanelSource({});
  EXPECT_EQ(Keyboard::coveredFrame(), nothing);
}

TEST_F(TextInputTest, APanelThatComesOrMovesWhileEditingIsToldAgain) {
  const double w = ScreenMetrics::width();
  const double h = ScreenMetrics::height();
  Keyboard::Panel panel;
  // The source captures panel by reference, so later changes to panel change what the keyboard
  // reads.
  Keyboard::setPanelSource([&panel] { return panel; });
  QInputMethod *method = QGuiApplication::inputMethod();
  // With no input editing, a changed rectangle sends nothing.
  emit method->keyboardRectangleChanged();  // nothing edits: nothing to tell
  EXPECT_TRUE(keyboard.heard.isEmpty());

  click(first);
  // The default panel is not visible, so the first show carries the empty frame.
  EXPECT_EQ(keyboard.frames.last(), QRectF(0, h, w, 0));
  // The rectangle arrives after the focus; the same news may come twice.
  panel = {true, QRectF(0, h - 300, w, 300)};
  keyboard.clear();
  emit method->visibleChanged();
  emit method->keyboardRectangleChanged();
  // Each of the two signals sends its own show pair with the new frame; repeated news is not
  // merged.
  EXPECT_EQ(keyboard.heard, kKeyboardShown + kKeyboardShown);
  EXPECT_EQ(keyboard.frames.last(), QRectF(0, h - 300, w, 300));

  // Put away while the field still edits: nothing is covered any more.
  panel.visible = false;
  keyboard.clear();
  emit method->visibleChanged();
  // Hiding the panel while the field still edits sends another show pair with the empty frame, not
  // a hide, and the keyboard still counts as visible.
  EXPECT_EQ(keyboard.heard, kKeyboardShown);
  EXPECT_EQ(keyboard.frames.last(), QRectF(0, h, w, 0));
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_TRUE(Keyboard::isVisible());
}

TEST_F(TextInputTest, ADelegateCanRefuseToBeginOrToEndEditing) {
  delegate.allowBegin = false;
  click(first);
  EXPECT_FALSE(first->isFirstResponder());
  // The refused field never took the keys, so the typed character goes nowhere.
  type(QStringLiteral("a"));  // no field has the keys
  EXPECT_EQ(first->text(), QString());
  EXPECT_TRUE(keyboard.heard.isEmpty());

  delegate.allowBegin = true;
  delegate.allowEnd = false;
  click(first);
  // The click asks the second field to begin and the first to end; the first refuses, so it keeps
  // editing.
  click(second);  // the first field keeps the keyboard
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_FALSE(second->isFirstResponder());
  EXPECT_FALSE(root.endEditing(false));
  EXPECT_TRUE(first->isFirstResponder());
  // Returns true because the editing input is not inside the second field.
  EXPECT_TRUE(second->endEditing(false));  // not inside the second field: nothing to do
  EXPECT_TRUE(first->isFirstResponder());

  EXPECT_TRUE(root.endEditing(true));  // by force, without asking
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_EQ(delegate.log.count(QStringLiteral("first didEnd")), 1);
  // Across every refused attempt there was a single show and a single hide, and only one didEnd.
  EXPECT_EQ(keyboard.heard, kKeyboardShown + kKeyboardHidden);
}

TEST_F(TextInputTest, AKeyboardTypeTakesAwayTheKeysItsKeypadLacks) {
  struct Case {
    TextField::KeyboardType type;
    QString keys;
    QString typed;
  };
  // Each row gives the keys typed and what is expected to remain. The phone pad keeps digits, '+',
  // '#' and '*' and drops '-' and letters.
  const std::vector<Case> cases = {
      {TextField::KeyboardType::NumberPad, QStringLiteral("1a2.3+"), QStringLiteral("123")},
      {TextField::KeyboardType::DecimalPad, QStringLiteral("1a2.3+"), QStringLiteral("12.3")},
      {TextField::KeyboardType::PhonePad, QStringLiteral("+86-1a#*"), QStringLiteral("+861#*")},
      {TextField::KeyboardType::NumbersAndPunctuation, QStringLiteral("1a2.3+"), QStringLiteral("1a2.3+")},
      {TextField::KeyboardType::Default, QStringLiteral("Ab1@"), QStringLiteral("Ab1@")},
  };
  click(first);
  for (const Case &c : cases) {
    first->setText(QString());
    first->setKeyboardType(c.type);
    type(c.keys);
    EXPECT_EQ(first->text(), c.typed) << c.keys.toStdString();
  }

  // Text from an input method obeys the type too.
  const auto commit = [](const QString &text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
  };
  first->setText(QString());
  first->setKeyboardType(TextField::KeyboardType::ASCIICapable);
  commit(QStringLiteral("ab"));
  // The ASCII-capable type drops the whole non-ASCII commit, so the text stays "ab".
  commit(QStringLiteral("号码"));
  EXPECT_EQ(first->text(), QStringLiteral("ab"));
  first->setKeyboardType(TextField::KeyboardType::Default);
  commit(QStringLiteral("号码"));
  EXPECT_EQ(first->text(), QStringLiteral("ab号码"));
}

TEST_F(TextInputTest, SecureEntryDoesNotShowTheText) {
  first->setSecureTextEntry(true);
  second->setSecureTextEntry(true);
  click(first);
  type(QStringLiteral("abcd"));
  second->setText(QStringLiteral("wxyz"));
  EXPECT_EQ(first->text(), QStringLiteral("abcd"));
  // The line edit's display text does not contain the typed characters, although text() returns
  // them.
  EXPECT_FALSE(first->lineEdit()->displayText().contains(QLatin1Char('a')));
  // Ends editing first, so both fields are rendered in the same non-editing state.
  root.endEditing(true);
  // Two different secrets of one length look the same; shown, they differ.
  EXPECT_EQ(first->renderImage(), second->renderImage());
  second->setSecureTextEntry(false);
  EXPECT_NE(first->renderImage(), second->renderImage());
}

// Records every text view delegate call in one list, with edit details, and turns a line break
// into the end of editing.
class RecordingTextViewDelegate : public TextViewDelegate {
 public:
  bool textViewShouldBeginEditing(TextView &) override {
    log << QStringLiteral("shouldBegin");
    return true;
  }
  void textViewDidBeginEditing(TextView &) override { log << QStringLiteral("didBegin"); }
  void textViewDidEndEditing(TextView &) override { log << QStringLiteral("didEnd"); }
  bool textView_shouldChangeTextInRange_replacementText(TextView &view, int location, int length,
                                                        const QString &text) override {
    log << QStringLiteral("shouldChange:%1,%2,%3").arg(location).arg(length).arg(text);
    // A line break ends editing instead of breaking the line.
    if (text == QStringLiteral("\n")) {
      // Resigns inside the change request and refuses it, so no line break is inserted and no
      // didChange follows.
      view.resignFirstResponder();
      return false;
    }
    return true;
  }
  void textViewDidChange(TextView &view) override { log << QStringLiteral("didChange:") + view.text(); }
  QStringList log;
};

TEST_F(TextInputTest, TextViewEditsThroughItsDelegate) {
  RecordingTextViewDelegate viewDelegate;
  textView->setDelegate(&viewDelegate);
  textView->setText(QStringLiteral("x"));
  click(textView);
  ASSERT_TRUE(textView->isFirstResponder());
  EXPECT_EQ(QApplication::focusWidget(), textView->editor());
  EXPECT_EQ(keyboard.heard, kKeyboardShown);
  // Trace: "x" plus End puts the cursor at 1, so 'a' is asked at 1 and 'b' at 2, and Return is
  // asked at 3 as "\n".
  press(Qt::Key_End);
  type(QStringLiteral("ab"));
  press(Qt::Key_Return);

  EXPECT_EQ(textView->text(), QStringLiteral("xab"));
  EXPECT_FALSE(textView->isFirstResponder());
  EXPECT_EQ(viewDelegate.log,
            (QStringList{"shouldBegin", "didBegin", "shouldChange:1,0,a", "didChange:xa",
                         "shouldChange:2,0,b", "didChange:xab", "shouldChange:3,0,\n", "didEnd"}));
  EXPECT_EQ(keyboard.heard, kKeyboardShown + kKeyboardHidden);

  // A read-only view never takes the keyboard.
  textView->setEditable(false);
  click(textView);
  EXPECT_FALSE(textView->becomeFirstResponder());
  EXPECT_FALSE(textView->isFirstResponder());
  EXPECT_EQ(keyboard.heard, kKeyboardShown + kKeyboardHidden);
}

// A screen with one input, a field or a text view, for screens pushed over it.
class OneInputScreen : public ViewController {
 public:
  explicit OneInputScreen(bool textView) : withTextView_(textView) {}

  TextField *field = nullptr;
  TextView *textView = nullptr;

  // Each accessor uses the field when there is one and otherwise the text view; they are
  // meaningful only after viewDidLoad has made one of them.
  View *input() const { return field != nullptr ? static_cast<View *>(field) : textView; }
  Responder &responder() const { return field != nullptr ? static_cast<Responder &>(*field) : *textView; }
  QWidget *editor() const {
    return field != nullptr ? static_cast<QWidget *>(field->lineEdit()) : textView->editor();
  }
  bool isEditing() const { return field != nullptr ? field->isEditing() : textView->isEditing(); }
  QString text() const { return field != nullptr ? field->text() : textView->text(); }

 protected:
  void viewDidLoad() override {
    if (withTextView_) {
      textView = new TextView(QRectF(10, 80, 200, 100));
      view()->addSubview(textView);
    } else {
      field = new TextField(QRectF(10, 80, 200, 30));
      // Named so that the field delegate's log reads "form didEnd".
      field->setObjectName(QStringLiteral("form"));
      view()->addSubview(field);
    }
  }

 private:
  bool withTextView_;
};

// For each kind of input, pushing a screen while the input edits must end its editing and hide the
// keyboard. Popping back must let one tap begin editing again, with the earlier text kept.
TEST(TextInputOnScreenTest, AnInputWhoseScreenLeavesTheWindowGivesUpTheKeyboard) {
  ApplicationWindow &window = ApplicationWindow::shared();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    const char *name;
    bool textView;
    QString endLogged;  // the delegate's last entry once editing ended
  };
  const Case cases[] = {
      {"text field", false, QStringLiteral("form didEnd")},
      {"text view", true, QStringLiteral("didEnd")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto *form = new OneInputScreen(c.textView);
    auto *nav = new NavigationController(form);
    ViewController::setRootViewController(nav);
    RecordingFieldDelegate fieldDelegate;
    RecordingTextViewDelegate viewDelegate;
    if (form->field != nullptr) form->field->setDelegate(&fieldDelegate);
    if (form->textView != nullptr) form->textView->setDelegate(&viewDelegate);
    // Picks the log of whichever delegate matches the input the screen made.
    const QStringList &log = form->field != nullptr ? fieldDelegate.log : viewDelegate.log;
    KeyboardListener keyboard;
    // Works out the tap point from the input's current position on every call.
    const auto tapInput = [&] {
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                        form->input()->mapTo(&window, form->input()->rect().center()));
    };
    tapInput();
    ASSERT_TRUE(form->responder().isFirstResponder());
    ASSERT_EQ(QApplication::focusWidget(), form->editor());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));

    // A search pushes its results while the input still edits.
    nav->pushViewController(new OneInputScreen(c.textView), true);
    EXPECT_FALSE(form->responder().isFirstResponder());
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(log.last(), c.endLogged);
    EXPECT_EQ(Responder::firstResponderView(), nullptr);
    EXPECT_EQ(keyboard.heard, kKeyboardShown + kKeyboardHidden);

    // Back on the form the input takes typing again at the first tap.
    nav->popViewControllerAnimated(true);
    ASSERT_TRUE(form->view()->isVisible());
    tapInput();
    ASSERT_TRUE(form->responder().isFirstResponder());
    ASSERT_EQ(QApplication::focusWidget(), form->editor());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    // "ab" from before the push is kept, and "c" is added after it.
    EXPECT_EQ(form->text(), QStringLiteral("abc"));
    form->responder().resignFirstResponder();
    // The delegates are locals of this iteration, so they are detached before it ends, and the
    // root controller is then cleared.
    if (form->field != nullptr) form->field->setDelegate(nullptr);
    if (form->textView != nullptr) form->textView->setDelegate(nullptr);
    ViewController::setRootViewController(nullptr);
  }
}

}  // namespace

// As on the phone, editing begins when the finger lifts where it went down:
// a drag that starts on a field is not a tap on it.
TEST(TextFieldTapTest, ATapBeginsEditingADragDoesNot) {
  View screen(QRectF(0, 0, 320, 200));
  auto *field = new TextField(QRectF(10, 10, 300, 34));
  screen.addSubview(field);
  screen.show();
  // Events go straight to the line edit inside the field, without hit testing in the window.
  QWidget *edit = field->findChild<QLineEdit *>();
  ASSERT_NE(edit, nullptr);

  // Presses on the field, then moves 43 px down and releases there: a drag, so editing must not
  // begin.
  QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(20, 17));
  QTest::mouseMove(edit, QPoint(20, 60));
  QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(20, 60));
  EXPECT_FALSE(field->isEditing());

  QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(20, 17));
  EXPECT_FALSE(field->isEditing());  // not yet: the finger is still down
  // A release 1 px from the press still counts as a tap, and editing begins on release.
  QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(21, 17));
  EXPECT_TRUE(field->isEditing());
  // Resigns so no input is left editing when the test ends.
  field->resignFirstResponder();
}
