/*
 * Tests the broadband user form in two settings: inside the detail page of a module-1021 product,
 * and on its own in the segmented layout of type 1001. The first fixture opens the page through
 * the shared detail fixture and finds the form by its tag. It then drives the form with taps and
 * input-method commits, checking frames, the package sheet and how segment changes move the blocks
 * below. The second fixture pushes an Owner screen that records every delegate call, adds a
 * type-1001 form to it, and creates the new-user, existing-user and package blocks only when
 * buildBlocks is called. That lets tests compare the form with and without its blocks. The looped
 * page tests call closePages at the end of each round, so the next round opens a fresh page.
 */
#include <QApplication>
#include <QInputMethodEvent>

#include "catalog/NewOldUserFiitterView.h"
#include "platform/Clock.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "tests/catalog/ProductDetailFixture.h"
#include "tools/FilterView.h"
#include "tools/UIButton+VzkButton.h"

namespace {

using namespace detailtest;
using Form = NewOldUserFiitterView;

// Both fixtures expect this border colour on every bordered field and on the package row.
const QColor kFormBorder(0xF0, 0xF0, 0xF0);

// The detail page of a module-1021 product: its broadband user form.
class NewOldUserFormTest : public ProductDetailTest {
 protected:
  // With withSimDetail the reply carries a sim detail of two packages, so the page shows a package
  // row and a number row; without it the page shows only the number row.
  NewProductDetailVC *openFusion(bool withSimDetail = true) {
    const QVariantMap extra = withSimDetail
                                  ? QVariantMap{{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}
                                  : QVariantMap{};
    return openDetail(detailReply("1021", extra), {{"productId", "20003"}});
  }
  // The cast yields null when the block with that tag is not a form, so callers assert on the
  // result.
  static Form *formOf(NewProductDetailVC *page) {
    return qobject_cast<Form *>(page->blockWithTag(Tag::kNewOldUserTag));
  }
  static Button *packageButton(Form *form) {
    return qobject_cast<Button *>(form->viewWithTag(Form::kPackageTag));
  }
  // Returns null when no view has the tag or the view found is not a TextField.
  static TextField *field(View *in, int tag) { return qobject_cast<TextField *>(in->viewWithTag(tag)); }
  // Polls until a visible FilterView is a direct child of the page view. On timeout EXPECT_TRUE
  // records a failure and the pointer may be null or hidden, so callers still assert on it.
  static FilterView *openSheet(NewProductDetailVC *page) {
    FilterView *sheet = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      sheet = page->view()->findChild<FilterView *>(QString(), Qt::FindDirectChildrenOnly);
      return sheet != nullptr && sheet->isVisible();
    }));
    return sheet;
  }
  // Reads each row's packDesc from the data source in order, so comparisons also check the order
  // of the rows.
  static QStringList sheetTexts(FilterView *sheet) {
    QStringList texts;
    for (const QVariant &row : sheet->dataSources()) texts << row.toMap().value("packDesc").toString();
    return texts;
  }
  void typeInto(NewProductDetailVC *page, TextField *target, const QString &text) {
    tapInPage(page, target);
    // A field that did not begin editing has no focus to take the text.
    ASSERT_TRUE(QTest::qWaitFor([target] { return target->isEditing(); }));
    // Chinese comes from the input method, committed whole.
    QInputMethodEvent input;
    input.setCommitString(text);
    // The event goes to whichever widget holds focus, which after the editing wait is the target.
    // An empty commit leaves the field as it was, here the empty text set just before.
    QCoreApplication::sendEvent(QApplication::focusWidget(), &input);
  }
};

TEST_F(NewOldUserFormTest, DetailPagePlacesTheFormBelowTheRowsAndTheBlocksBelowIt) {
  for (const bool withSimDetail : {true, false}) {
    SCOPED_TRACE(withSimDetail ? "package and number rows" : "number row only");
    NewProductDetailVC *page = openFusion(withSimDetail);
    ASSERT_NE(page, nullptr);
    Form *form = formOf(page);
    ASSERT_NE(form, nullptr);
    // Exactly one view carries the form's tag, so the page has not added the form twice.
    EXPECT_EQ(viewsTagged(page->view(), Tag::kNewOldUserTag), 1);
    EXPECT_EQ(contentBlock(page, Tag::kNewOldUserTag), form);
    EXPECT_EQ(form->delegate(), page);
    EXPECT_EQ(form->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(form->type(), 1021);

    // Ten points below the last option row, as wide as the page less 10,
    // 125 high whatever the page asked for.
    View *lastRow = page->blockWithTag(Tag::kNumberRowTag);
    ASSERT_NE(lastRow, nullptr);
    const double width = page->view()->frame().width();
    // On a 375-wide page this is (5, bottom of the number row + 10, 365, 125).
    EXPECT_EQ(form->frame(), QRectF(5, lastRow->frame().bottom() + 10, width - 10, 125));

    // City, address and package rows 40 apart, each 35 high with its border.
    TextField *city = field(form, Form::kCityTag);
    TextField *place = field(form, Form::kPlaceTag);
    ASSERT_NE(city, nullptr);
    ASSERT_NE(place, nullptr);
    Button *package = packageButton(form);
    ASSERT_NE(package, nullptr);
    auto *packageRow = qobject_cast<View *>(package->parentWidget());
    ASSERT_NE(packageRow, nullptr);
    // The city and place fields sit 5 inside the form and are 10 narrower than it (355 on a 375
    // page), while the package row starts at x 0 and spans the whole form width.
    EXPECT_EQ(city->frame(), QRectF(5, 5, width - 20, 35));
    EXPECT_EQ(place->frame(), QRectF(5, 45, width - 20, 35));
    EXPECT_EQ(packageRow->frame(), QRectF(0, 85, width - 10, 35));
    EXPECT_EQ(form->leftView()->frame(), QRectF(0, 0, width - 10, 125));
    for (View *bordered : {static_cast<View *>(city), static_cast<View *>(place), packageRow}) {
      EXPECT_EQ(bordered->borderWidth(), 1);
      EXPECT_EQ(bordered->borderColor(), kFormBorder);
    }
    EXPECT_EQ(city->placeholder(), "请输入地市");
    EXPECT_EQ(place->placeholder(), "请输入详细地址");
    EXPECT_EQ(package->currentTitle(), "选择套餐");
    // The arrow is a subview of the button, found by the tag that VzkButton uses for it.
    EXPECT_NE(package->viewWithTag(VzkButton::kArrowTag), nullptr);

    // The evaluation block follows the form's bottom edge; the content ends
    // with the page's running height.
    View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
    ASSERT_NE(evaluation, nullptr);
    // The evaluation block starts exactly at the form's bottom edge, with no gap.
    EXPECT_DOUBLE_EQ(evaluation->frame().y(), form->frame().bottom());
    EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());

    // Closing the gifts lifts the form with the other blocks.
    const double shown = shownY(form);
    tap(page->giftsHeader()->button());
    EXPECT_DOUBLE_EQ(shownY(form), shown - page->giftsHeight());
    // The second tap reopens the gifts, and the form must return to exactly the y it had before.
    tap(page->giftsHeader()->button());
    EXPECT_DOUBLE_EQ(shownY(form), shown);
    // Closing here lets the next round open its page on a clean stack.
    closePages();
  }
}

TEST_F(NewOldUserFormTest, FieldsKeepAnyTextAndNothingChecksOrSendsIt) {
  NewProductDetailVC *page = openFusion();
  ASSERT_NE(page, nullptr);
  Form *form = formOf(page);
  ASSERT_NE(form, nullptr);
  // The request count before typing; at the end it must be unchanged, so typing sent nothing.
  const int sentBefore = static_cast<int>(server.requests().size());
  // The samples are an empty text, a Chinese city, an address mixing Chinese, digits and symbols,
  // and ASCII punctuation.
  const QStringList texts = {"", "福州", "鼓楼区五四路 88 号 3#-1201", "abc !?@#%&*()"};
  for (const int tag : {Form::kCityTag, Form::kPlaceTag}) {
    for (const QString &text : texts) {
      SCOPED_TRACE(QStringLiteral("%1: %2").arg(tag).arg(text).toStdString());
      TextField *target = field(form, tag);
      // Cleared first so each sample is checked on its own rather than appended to the one before.
      target->setText(QString());
      typeInto(page, target, text);
      EXPECT_EQ(target->text(), text);
      // No notice is overlaid on the page for any sample, the empty one included.
      EXPECT_TRUE(pageOverlayTexts(page).isEmpty());
    }
  }
  // Dragging the page closes the keyboard and keeps the texts.
  ASSERT_TRUE(field(form, Form::kPlaceTag)->isEditing());
  // Calls the page's drag handler directly, with the page's main scroll view as the argument.
  page->scrollViewWillBeginDragging(*page->mainScrollView());
  EXPECT_FALSE(field(form, Form::kPlaceTag)->isEditing());
  // Each field's loop ended with the last sample, so both fields hold the punctuation text.
  EXPECT_EQ(field(form, Form::kCityTag)->text(), texts.last());
  EXPECT_EQ(field(form, Form::kPlaceTag)->text(), texts.last());
  EXPECT_EQ(static_cast<int>(server.requests().size()), sentBefore);
}

TEST_F(NewOldUserFormTest, PackageListOffersTenFixedRowsAndTheChoiceTitlesTheButton) {
  NewProductDetailVC *page = openFusion();
  ASSERT_NE(page, nullptr);
  Form *form = formOf(page);
  ASSERT_NE(form, nullptr);
  Button *package = packageButton(form);
  const QStringList offered = {"套餐 0", "套餐 1", "套餐 2", "套餐 3", "套餐 4",
                               "套餐 5", "套餐 6", "套餐 7", "套餐 8", "套餐 9"};

  // The keyboard of a field closes when the list opens.
  typeInto(page, field(form, Form::kCityTag), "福州");
  tapInPage(page, package);
  FilterView *sheet = openSheet(page);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(field(form, Form::kCityTag)->isEditing());
  EXPECT_EQ(sheet->myType(), 3);
  // The sheet must have the form as its delegate, so a row choice comes back to the form.
  EXPECT_EQ(sheet->delegate(), form);
  EXPECT_EQ(sheetTexts(sheet), offered);
  EXPECT_EQ(sheet->tableView()->numberOfRowsInSection(0), 10);

  // The QPointer turns null once the sheet is deleted, which is how the wait below sees the sheet
  // close.
  QPointer<FilterView> chosen = sheet;
  // Row 7 of section 0 is the eighth row, whose text is the title checked below.
  const IndexPath eighth = IndexPath::indexPathForRow_inSection(7, 0);
  // Scrolled to the middle without animation so the cell is laid out before it is requested.
  sheet->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(
      eighth, TableViewScrollPosition::Middle, false);
  TableViewCell *cell = sheet->tableView()->cellForRowAtIndexPath(eighth);
  ASSERT_NE(cell, nullptr);
  tap(cell);
  EXPECT_TRUE(QTest::qWaitFor([&] { return chosen.isNull(); }));
  EXPECT_EQ(package->currentTitle(), "套餐 7");

  // Again: the same ten rows; closing without a choice keeps the title.
  tapInPage(page, package);
  sheet = openSheet(page);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheetTexts(sheet), offered);
  QPointer<FilterView> closed = sheet;
  // A tap at (100, 100) in the sheet closes it without a choice.
  tapIn(sheet, QPointF(100, 100));
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
  EXPECT_EQ(package->currentTitle(), "套餐 7");

  // A choice from a list of another type changes nothing.
  form->didSelectedRowAtIndex_withData_andType(0, {{"packDesc", "别的"}}, 1);
  EXPECT_EQ(package->currentTitle(), "套餐 7");
}

TEST_F(NewOldUserFormTest, PageSegmentActionMovesTheLowerBlocksByOneRow) {
  struct Case {
    const char *name;
    int index;
    double shift;
  };
  // Index 0 moves the lower blocks 44 down, index 1 moves them 44 up, and no selection (-1) moves
  // nothing.
  const std::vector<Case> cases = {{"new user", 0, 44}, {"existing user", 1, -44}, {"none selected", -1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewProductDetailVC *page = openFusion();
    ASSERT_NE(page, nullptr);
    QList<int> tags = {Tag::kEvaluateTag, Tag::kRecommendTag, Tag::kPullHintTag};
    QMap<int, double> before;
    for (int tag : tags) {
      ASSERT_NE(page->blockWithTag(tag), nullptr);
      before[tag] = page->blockWithTag(tag)->frame().y();
    }
    // The form's own y is recorded because the form must not move.
    const double formY = formOf(page)->frame().y();
    const double content = contentHeight(page);
    // A standalone control is passed to the page's segment action, so the shift follows the index
    // set on that sender.
    SegmentedControl segments({"新宽带用户", "老宽带用户"});
    segments.setSelectedSegmentIndex(c.index);
    page->segmentAction(&segments);
    // For example, with index 1 an evaluation block at y 800 would end at 756.
    for (int tag : tags) EXPECT_DOUBLE_EQ(page->blockWithTag(tag)->frame().y(), before[tag] + c.shift);
    EXPECT_DOUBLE_EQ(contentHeight(page), content + c.shift);
    EXPECT_DOUBLE_EQ(formOf(page)->frame().y(), formY);
    closePages();
  }
}

TEST_F(NewOldUserFormTest, Screenshots) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    // Opened like openFusion, but with one evaluation supplied so the picture includes that block.
    NewProductDetailVC *page =
        openDetail(detailReply("1021", {{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}),
                   {{"productId", "20003"}}, evaluations(QVariantList{oneEvaluation()}), evaluationShown);
    ASSERT_NE(page, nullptr);
    Form *form = formOf(page);
    ASSERT_NE(form, nullptr);
    // The text is set directly, so no keyboard appears in the picture.
    field(form, Form::kCityTag)->setText("福州");
    ScrollView *scroll = page->mainScrollView();
    // Scrolls the form to 150 below the top of the view, capped at the largest offset. For
    // example, a form at y 600 gives offset 450 if the cap allows it.
    scroll->setContentOffset(
        QPointF(0, std::min(form->frame().y() - 150, scroll->maximumContentOffset().y())));
    runNextTurn();
    // Picture names carry the screen width, e.g. product-detail-broadband-user-320 and the same
    // name with -packages.
    const QString base = QStringLiteral("product-detail-broadband-user-%1").arg(screen.width());
    EXPECT_TRUE(windowMatchesReferencePicture(base));
    tap(packageButton(form));
    FilterView *sheet = openSheet(page);
    ASSERT_NE(sheet, nullptr);
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(base + "-packages"));
    closePages();
  }
}

// The form on its own, in the segmented layout, owned by a screen that notes
// what the form tells it.
class SegmentedUserFormTest : public ProductDetailTest {
 protected:
  // Records each call's name and sender in two parallel lists, so tests compare both in the order
  // they arrived.
  struct Owner : ViewController, NewOldUserFiitterViewDelegate {
    QStringList calls;
    QList<QObject *> senders;
    void didClickGetIdentityBtn(Button *sender) override { note("get", sender); }
    void didClickSureIdentityBtn(Button *sender) override { note("sure", sender); }
    void segmentAction(SegmentedControl *sender) override { note("segment", sender); }
    void note(const char *call, QObject *sender) {
      calls << call;
      senders << sender;
    }
  };

  void SetUp() override {
    ProductDetailTest::SetUp();
    owner = new Owner;
    nav->pushViewController(owner, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return owner->view()->isVisible(); }));
    width = owner->view()->frame().width();
    // The form is held in a QPointer because CountdownOutlivesNothing deletes it while the fixture
    // still refers to it.
    form = new Form(QRectF(0, 60, width, 300), 1001);
    form->setDelegate(owner);
    owner->view()->addSubview(form);
  }

  // The two blocks under the segments and the fragment that follows the shown one.
  void buildBlocks() {
    View *newUser = form->makeNewUserView(40);
    View *oldUser = form->makeOldUserView(40);
    View *fragment = form->makePackageView(250);
    for (View *block : {newUser, oldUser, fragment}) form->addSubview(block);
    form->setUserNewView(newUser);
    form->setUserOldView(oldUser);
    form->setUserFregementView(fragment);
  }

  Owner *owner = nullptr;
  QPointer<Form> form;
  double width = 0;
};

TEST_F(SegmentedUserFormTest, HeightFollowsTheDetailTypeWhateverTheFrame) {
  struct Case {
    int type;
    double height;
    bool segments;
    bool leftView;
  };
  for (const Case &c :
       {Case{1021, 125, false, true}, Case{1001, 40, true, false}, Case{1004, 0, false, false}}) {
    SCOPED_TRACE(c.type);
    Form made(QRectF(7, 9, 300, 265), c.type);
    EXPECT_EQ(made.frame(), QRectF(7, 9, 300, c.height));
    EXPECT_EQ(made.segment() != nullptr, c.segments);
    EXPECT_EQ(made.leftView() != nullptr, c.leftView);
  }
  SegmentedControl *segments = form->segment();
  ASSERT_NE(segments, nullptr);
  EXPECT_EQ(segments->frame(), QRectF(0, 0, width, 35));
  EXPECT_EQ(segments->selectedSegmentIndex(), 0);
  EXPECT_EQ(segments->titleForSegmentAtIndex(0), "新宽带用户");
  EXPECT_EQ(segments->titleForSegmentAtIndex(1), "老宽带用户");
  // After construction the segments are the form's only direct View child, so blocks appear only
  // through the make calls.
  EXPECT_EQ(form->findChildren<View *>(Qt::FindDirectChildrenOnly), QList<View *>{segments});
}

TEST_F(SegmentedUserFormTest, BlocksHoldTheirFieldsAndButtons) {
  struct Control {
    int tag;
    QRectF frame;
    QString text;  // placeholder or title
  };
  // On a 320-wide view shortWidth is 202, buttonX is 212 and buttonWidth is 100.
  const double shortWidth = width * 3 / 5 + 10;
  const double buttonX = width * 3 / 5 + 20;
  const double buttonWidth = width / 4 + 20;
  View *newUser = form->makeNewUserView(40);
  View *oldUser = form->makeOldUserView(40);
  // The offset argument sets each block's y; the heights differ because the blocks hold different
  // rows.
  EXPECT_EQ(newUser->frame(), QRectF(0, 40, width, 210));
  EXPECT_EQ(oldUser->frame(), QRectF(0, 40, width, 160));
  const std::vector<std::pair<View *, std::vector<Control>>> blocks = {
      {newUser,
       {{Form::kNewPhoneTag, {5, 10, shortWidth, 35}, "请输入手机号码"},
        {Form::kNewGetCodeTag, {buttonX, 10, buttonWidth, 35}, "获取验证码"},
        {Form::kNewCodeTag, {5, 60, shortWidth, 35}, "请输入验证码"},
        {Form::kNewSureTag, {buttonX, 60, buttonWidth, 35}, "确定"},
        {Form::kCityTag, {5, 110, width - 10, 35}, "请输入地市"},
        {Form::kPlaceTag, {5, 160, width - 10, 35}, "请输入详细地址"}}},
      {oldUser,
       {{Form::kNetNoTag, {5, 10, width - 10, 35}, "请输入宽带设备号"},
        {Form::kOldPhoneTag, {5, 60, shortWidth, 35}, "请输入手机号码"},
        {Form::kOldGetCodeTag, {buttonX, 60, buttonWidth, 35}, "获取验证码"},
        {Form::kOldCodeTag, {5, 110, shortWidth, 35}, "请输入验证码"},
        {Form::kOldSureTag, {buttonX, 110, buttonWidth, 35}, "确定"}}},
  };
  for (const auto &[block, controls] : blocks) {
    for (const Control &control : controls) {
      SCOPED_TRACE(control.tag);
      View *found = block->viewWithTag(control.tag);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->frame(), control.frame);
      // Text fields are checked for placeholder and border; every other control here is a button
      // and is checked for its title.
      if (auto *text = qobject_cast<TextField *>(found)) {
        EXPECT_EQ(text->placeholder(), control.text);
        EXPECT_EQ(text->borderWidth(), 1);
        EXPECT_EQ(text->borderColor(), kFormBorder);
      } else {
        EXPECT_EQ(qobject_cast<Button *>(found)->currentTitle(), control.text);
      }
    }
  }
  // The right view: device number, the two verification rows and a package row.
  form->makeRightView();
  View *right = form->rightView();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->frame(), QRectF(0, 40, width, 165));
  EXPECT_EQ(right->viewWithTag(Form::kNetNoTag)->frame().y(), 5);
  EXPECT_EQ(right->viewWithTag(Form::kNewPhoneTag)->frame().y(), 45);
  EXPECT_EQ(right->viewWithTag(Form::kNewSureTag)->frame().y(), 85);
  // The package button sits inside its bordered row, so the row's y is read from the button's
  // parent.
  EXPECT_EQ(qobject_cast<View *>(right->viewWithTag(Form::kPackageTag)->parentWidget())->frame().y(), 125);
  // These two blocks were never added to the form, so the test deletes them itself.
  delete newUser;
  delete oldUser;
}

TEST_F(SegmentedUserFormTest, SegmentsSwapTheBlocksAndSkipWhatIsNotSet) {
  struct Case {
    const char *name;
    bool blocks;
    int index;
    double fragmentY;
    double height;
    bool newHidden;
    bool oldHidden;
  };
  // For new users the fragment moves to 40 + 210 = 250 and the form grows to 250 + 35 = 285. For
  // existing users these become 40 + 160 = 200 and 235. With no selection, or with no blocks, the
  // height stays 40.
  const std::vector<Case> cases = {
      {"new user", true, 0, 250, 285, false, true},
      {"existing user", true, 1, 200, 235, true, false},
      {"none selected: nothing moves", true, -1, 250, 40, false, false},
      {"nothing set: new user", false, 0, 0, 40, false, false},
      {"nothing set: existing user", false, 1, 0, 40, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    owner->calls.clear();
    owner->senders.clear();
    // The block pointers are cleared before the blocks are deleted, so the form never points at
    // deleted views.
    form->setUserNewView(nullptr);
    form->setUserOldView(nullptr);
    form->setUserFregementView(nullptr);
    for (View *built : form->findChildren<View *>(Qt::FindDirectChildrenOnly)) {
      if (built != form->segment()) delete built;
    }
    // Height 40 is the segments-only height that the form returns to at the start of each case.
    form->setFrame(QRectF(0, 60, width, 40));
    if (c.blocks) buildBlocks();
    form->segment()->setSelectedSegmentIndex(c.index);
    form->segmentAction(form->segment());
    // The owner is told of the segment change even when there are no blocks to move.
    EXPECT_EQ(owner->calls, QStringList{"segment"});
    EXPECT_EQ(owner->senders, QList<QObject *>{form->segment()});
    EXPECT_EQ(form->frame().height(), c.height);
    // Without blocks there are no block views to read.
    if (!c.blocks) continue;
    EXPECT_EQ(form->userFregementView()->frame().y(), c.fragmentY);
    EXPECT_EQ(form->userNewView()->hidden(), c.newHidden);
    EXPECT_EQ(form->userOldView()->hidden(), c.oldHidden);
  }
  // A tap on the second segment goes the same way.
  owner->calls.clear();
  form->segment()->setSelectedSegmentIndex(0);
  // The tap lands at three quarters of the width and mid-height of the 35-high control, which is
  // inside the second segment.
  tapIn(form->segment(), QPointF(form->segment()->frame().width() * 3 / 4, 17));
  EXPECT_EQ(form->segment()->selectedSegmentIndex(), 1);
  EXPECT_EQ(owner->calls, QStringList{"segment"});
}

TEST_F(SegmentedUserFormTest, AllInfoFollowsTheChosenSegment) {
  buildBlocks();
  const QMap<int, QString> typed = {{Form::kNewPhoneTag, "13800000001"},
                                    {Form::kNewCodeTag, "1234"},
                                    {Form::kCityTag, "福州"},
                                    {Form::kPlaceTag, ""},
                                    {Form::kNetNoTag, "KD0591"},
                                    {Form::kOldPhoneTag, "13800000002"},
                                    {Form::kOldCodeTag, "5678"}};
  // viewWithTag on the form reaches fields inside both blocks.
  for (auto it = typed.begin(); it != typed.end(); ++it)
    qobject_cast<TextField *>(form->viewWithTag(it.key()))->setText(it.value());
  struct Case {
    int index;
    QVariantMap info;
  };
  const std::vector<Case> cases = {
      {0, {{"phone", "13800000001"}, {"identify", "1234"}, {"city", "福州"}, {"place", ""}}},
      {1, {{"netNo", "KD0591"}, {"phone", "13800000002"}, {"identify", "5678"}}},
      {-1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    form->segment()->setSelectedSegmentIndex(c.index);
    EXPECT_EQ(form->getAllInfo(), c.info);
  }
  // Without the blocks nothing was typed anywhere.
  Form bare(QRectF(0, 0, 300, 40), 1001);
  // A fresh form starts on segment 0, so it returns the four new-user keys, each with an empty
  // text.
  EXPECT_EQ(bare.getAllInfo(), (QVariantMap{{"phone", ""}, {"identify", ""}, {"city", ""}, {"place", ""}}));
}

TEST_F(SegmentedUserFormTest, CodeButtonsEndEditingAndTellTheOwner) {
  buildBlocks();
  // This sets the shown block before the loop changes segments.
  form->segmentAction(form->segment());
  struct Case {
    int segment;
    int tag;
    const char *call;
  };
  const std::vector<Case> cases = {{0, Form::kNewGetCodeTag, "get"},
                                   {0, Form::kNewSureTag, "sure"},
                                   {1, Form::kOldGetCodeTag, "get"},
                                   {1, Form::kOldSureTag, "sure"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    form->segment()->setSelectedSegmentIndex(c.segment);
    form->segmentAction(form->segment());
    // The calls are cleared after the segment action, so only the button's call is left to
    // compare.
    owner->calls.clear();
    owner->senders.clear();
    TextField *phone = qobject_cast<TextField *>(
        form->viewWithTag(c.segment == 0 ? Form::kNewPhoneTag : Form::kOldPhoneTag));
    tap(phone);
    ASSERT_TRUE(QTest::qWaitFor([phone] { return phone->isEditing(); }));
    auto *button = qobject_cast<Button *>(form->viewWithTag(c.tag));
    tap(button);
    // The tap ends editing of the phone field before the owner is told.
    EXPECT_FALSE(phone->isEditing());
    EXPECT_EQ(owner->calls, QStringList{c.call});
    EXPECT_EQ(owner->senders, QList<QObject *>{button});
  }
  // A form whose owner is gone tells nobody.
  auto *gone = new Owner;
  Form alone(QRectF(0, 0, 300, 40), 1001);
  alone.setDelegate(gone);
  delete gone;
  EXPECT_EQ(alone.delegate(), nullptr);
  // A button from the fixture's form is passed to the ownerless form.
  alone.btnClick(qobject_cast<Button *>(form->viewWithTag(Form::kNewGetCodeTag)));
  alone.segmentAction(alone.segment());
}

TEST_F(SegmentedUserFormTest, CountdownOutlivesNothing) {
  buildBlocks();
  form->segmentAction(form->segment());
  auto *button = qobject_cast<Button *>(form->viewWithTag(Form::kNewGetCodeTag));
  tap(button);
  // Moves the app clock on by one second, after which the button shows its restart title.
  Clock::advance(1000);
  EXPECT_TRUE(QTest::qWaitFor([button] { return button->currentTitle() != "获取验证码"; }));
  EXPECT_TRUE(button->currentTitle().startsWith("重新获取"));
  // The form goes mid-countdown; the rest of the countdown has nothing to touch.
  delete form;
  // Forty more seconds take the countdown past its end with no form left.
  for (int second = 0; second < 40; ++second) Clock::advance(1000);
  QCoreApplication::processEvents();
  // Only the segment call and the get call from the tap are recorded; the countdown added nothing.
  EXPECT_EQ(owner->calls, (QStringList{"segment", "get"}));
}

}  // namespace
