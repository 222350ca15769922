/*
 * Covers the campus order screen's verification-way sheet, its two keyboard-closing calls, the
 * pay-field signature, and the hidden earlier package form. It also checks that same form as shown
 * in the control gallery. The fixture tests open the screen through openScreen, which waits for
 * the first server answer, while the signature and gallery tests need no screen.
 */
#include <QRegularExpression>

#include "campus/CampusGallery.h"
#include "orders/CommitVC.h"
#include "platform/ui/ControlGallery.h"
#include "tests/campus/VixSchoolTest.h"
#include "tests/support/Screenshots.h"
#include "tools/KXBottomPopSelctView.h"

namespace {

using Screen = VixSchoolViewController;

// An empty subclass gives these tests their own suite name while keeping the fixture's setup and
// helpers.
class VixSchoolSpareTest : public VixSchoolTest {};

TEST_F(VixSchoolSpareTest, TheVerificationSheetSwitchesToTheChosenWay) {
  Screen *screen = openScreen(QStringLiteral("2"));
  ASSERT_NE(screen, nullptr);
  KXBottomPopSelctView *sheet = KXBottomPopSelctView::share();
  const struct {
    const char *name;
    int button;
    int way;  // the way afterwards
  } cases[] = {{"身份证阅读器校验", 1, 1}, {"取消", 2, 1}, {"验证码校验", 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    screen->chooseComfirmMode();
    // The sheet is a shared instance, so the test waits until it is shown again with its three
    // buttons before reading titles.
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible() && sheet->buttons().size() == 3; }));
    EXPECT_EQ(sheet->yTitles(), (QStringList{"验证码校验", "身份证阅读器校验", "取消"}));

    tap(sheet->buttons().at(c.button));
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return !sheet->isVisible(); }));

    // One way value drives five things at once: way 0 shows the SMS view and hides the reader row
    // and button, way 1 the reverse.
    EXPECT_EQ(screen->flagInteger(), c.way);
    EXPECT_EQ(screen->segment()->selectedSegmentIndex(), c.way);
    EXPECT_EQ(screen->smsView()->hidden(), c.way == 1);
    EXPECT_EQ(screen->readerNumberRow()->hidden(), c.way == 0);
    EXPECT_EQ(screen->button(Screen::kReaderButtonTag)->hidden(), c.way == 0);
  }
}

TEST_F(VixSchoolSpareTest, BothKeyboardOperationsEndTheEditing) {
  Screen *screen = openScreen(QStringLiteral("1"));
  ASSERT_NE(screen, nullptr);
  // Each round focuses the name field again, so the second close method is tested on a field that
  // is editing.
  for (void (Screen::*close)() : {&Screen::hideKeyBoard, &Screen::dismissKeyboard}) {
    TextField *name = screen->field(Screen::kNameFieldTag);
    name->becomeFirstResponder();
    ASSERT_TRUE(QTest::qWaitFor([name] { return name->isEditing(); }));

    (screen->*close)();

    EXPECT_FALSE(name->isEditing());
  }
}

TEST(VixSchoolSignature, IsTheOrderFormsSignatureOfThePayFields) {
  // The empty map still has to give a 32-character upper-case hex signature.
  const QVariantMap cases[] = {
      {},
      {{"appid", "wx0001"},
       {"noncestr", "5K8264ILTKCH16CQ"},
       {"package", "Sign=WXPay"},
       {"timestamp", "1450000000"}},
      // Empty values, "sign" and "key" are left out of the signature.
      {{"appid", "wx0001"},
       {"prepayid", ""},
       {"sign", "ABC"},
       {"key", "x"},
       {"partnerid2", "2"},
       {"partnerid10", "10"}},
  };
  for (const QVariantMap &fields : cases) {
    const QString sign = Screen::createMd5Sign(fields);
    // The screen's signature must equal the one CommitVC builds from the same fields.
    EXPECT_EQ(sign, CommitVC::createMd5Sign(fields));
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(sign).hasMatch()) << sign.toStdString();
  }
  // The second and third maps share only appid, so their signatures must differ.
  EXPECT_NE(Screen::createMd5Sign(cases[1]), Screen::createMd5Sign(cases[2]));
}

TEST_F(VixSchoolSpareTest, TheEarlierPackageFormIsBuiltHidden) {
  Screen *screen = openScreen(QStringLiteral("1"));
  ASSERT_NE(screen, nullptr);
  // The earlier form does not exist until initWithOldView builds it.
  EXPECT_EQ(screen->oldView(), nullptr);

  screen->initWithOldView();

  View *old = screen->oldView();
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->hidden());
  EXPECT_TRUE(screen->scrollView()->isAncestorOf(old));
  QStringList captions;
  // Only direct children count, and they come back in creation order, which the expected list
  // follows.
  for (const Label *label : old->findChildren<Label *>(QString(), Qt::FindDirectChildrenOnly))
    captions << label->text();
  EXPECT_EQ(captions, (QStringList{"宽带设备号", "号码", "验证码", "套餐"}));
  QStringList placeholders;
  for (const TextField *field : old->findChildren<TextField *>(QString(), Qt::FindDirectChildrenOnly))
    placeholders << field->placeholder();
  EXPECT_EQ(placeholders, (QStringList{"请输入宽带设备号", "请输入手机号", "请输入短信验证码"}));
  QStringList buttons;
  for (const Button *button : old->findChildren<Button *>(QString(), Qt::FindDirectChildrenOnly))
    buttons << button->titleForState(Button::Normal);
  EXPECT_EQ(buttons, QStringList{"请选择套餐"});

  // Built once.
  screen->initWithOldView();
  // A second call keeps the same view instead of building a new one.
  EXPECT_EQ(screen->oldView(), old);
}

// The same form, shown, in the control gallery at the phone widths.
TEST(CampusGalleryTest, ShowsTheEarlierPackageForm) {
  CampusGallery::addSections();
  CampusGallery::addSections();  // a second call adds nothing
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(QSize(width, 667));
    auto *gallery = new ControlGallery();
    View *view = gallery->view();
    Button *choose = nullptr;
    // Searches every descendant and fails if more than one button carries the package title.
    for (Button *button : view->findChildren<Button *>()) {
      if (button->titleForState(Button::Normal) == "请选择套餐") {
        EXPECT_EQ(choose, nullptr) << "one form";
        choose = button;
      }
    }
    ASSERT_NE(choose, nullptr);
    auto *form = qobject_cast<View *>(choose->parentWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->hidden());
    EXPECT_EQ(form->frame().width(), width);
    EXPECT_TRUE(matchesReferencePicture(form->renderImage(),
                                        QStringLiteral("gallery-campus-old-view-%1").arg(width)));
    delete view;
  }
  // Puts back the 375 by 667 size, so later tests do not start at the last width of the loop.
  ApplicationWindow::setScreenSize(QSize(375, 667));
}

}  // namespace
