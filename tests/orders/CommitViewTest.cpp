/*
 * Drives a CommitView order form through its public calls and through simulated taps, keys, drags
 * and keyboard panels, then checks its layout, its validation messages, the dictionary it hands
 * over and its picker sheets. Each test opens a form with openForm. openForm sets PackManager's
 * package modes, pushes a fresh ViewController onto the navigation stack and hangs the form on
 * that view. It wires the form to a CommitViewRecordingTarget, which only counts and stores what
 * the form asks of it. fill then enters the CommitViewEntries values by view tag, sets the area,
 * confirms a delivery mode and stores the shared area dictionary in passParams, in that order.
 * SetUp and TearDown reset both singletons and delete leftover picker sheets, and table-driven
 * tests call closeForm between cases, so no state carries from one form to the next.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "catalog/PackManager.h"
#include "orders/CommitDelegate.h"
#include "orders/CommitView.h"
#include "orders/passParams.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/CoveringKeyboard.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRCommonPickerView.h"

namespace {

// The class tag that the expected addrInfo carries under "@class";
// TheFormDictionaryFollowsTheFormType compares it character for character.
const QString kCommitViewAddrClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0026Request$AddrInfo");

// Stands for the order screen: keeps what the form asks of it.
class CommitViewRecordingTarget : public CommitDelegate {
 public:
  // Each override only records the call, so tests read counts and payloads afterwards instead of
  // opening real screens or the camera.
  void showCamera() override { ++cameraRequests; }
  void commitRequestData(const QVariantMap &form) override { commits.append(form); }
  void requestAreaData() override { ++areaRequests; }
  void showProtocal(const QVariantMap &nameAndCodeRemark) override { protocols.append(nameAndCodeRemark); }

  // Handed-over forms and protocol requests are kept in call order; the commit test relies on the
  // list size to prove the form was handed up exactly once.
  QList<QVariantMap> commits;
  QList<QVariantMap> protocols;
  int areaRequests = 0;
  int cameraRequests = 0;
};

// One package mode as PackManager stores it: the name becomes the start-time button title, and the
// remark is what codeRemark reports and what the agreement request carries.
QVariantMap commitViewMode(const QString &name, const QString &remark) {
  return {{"codeName", name}, {"codeRemark", remark}};
}

// payTypes counts how many pay types are listed, in order: 1 gives only the online type with id
// "1", 2 adds the on-delivery type with id "2", and 0 or less gives an empty list.
QVariantMap commitViewDelivery(const QString &name, const QString &id, int payTypes) {
  QVariantList types;
  if (payTypes >= 1) types << QVariantMap{{"payTypeName", "网上支付"}, {"payTypeId", "1"}};
  if (payTypes >= 2) types << QVariantMap{{"payTypeName", "货到付款"}, {"payTypeId", "2"}};
  return {{"deliveryName", name}, {"deliveryid", id}, {"payTypeList", types}};
}

// Two modes keep the start-time button tappable; a fresh form shows the first, and its title maps
// to mode code "02" in the dictionary.
const QVariantList kCommitViewTwoModes = {commitViewMode("全月套餐", "A1"), commitViewMode("次月开通", "B2")};
// Three delivery modes in sheet order; only the second lists both pay types, which is why tests
// confirm row 1 before they touch the on-delivery button.
const QVariantList kCommitViewDeliveries = {commitViewDelivery("邮寄快递", "1004", 1),
                                            commitViewDelivery("上门配送", "1002", 2),
                                            commitViewDelivery("到店自提", "1001", 1)};

// What a test types or chooses on the form; the defaults pass every check.
struct CommitViewEntries {
  // A fresh form shows the agreement switch off, so the default turns it on to pass the first
  // check.
  bool agree = true;
  // Keyed by view tag, so QMap iteration visits the tags in ascending order, and fill relies on
  // that. The phone has 11 digits, the one length the phone check accepts.
  QMap<int, QString> texts = {{CommitView::kNameFieldTag, "Li Lei"},
                              {CommitView::kIdNumberFieldTag, "350102199001011234"},
                              {CommitView::kReceiverNameFieldTag, "Han Meimei"},
                              {CommitView::kPhoneFieldTag, "13800000000"},
                              {CommitView::kAddressFieldTag, "No. 1 Harbour Road"},
                              {CommitView::kInvoiceFieldTag, "ACME"},
                              {CommitView::kRemarkFieldTag, "after six"}};
  // Passed to updateAreaData by fill; an empty string skips the call and leaves the area prompt,
  // which fails the area check.
  QString area = "厦门市思明区";
  // The delivery mode confirmed on the sheet without turning it (the first
  // mode); false leaves the prompt.
  bool chooseDelivery = true;
  // Stored in passParams by fill. The checks want both entries present and not null, and
  // formDictionary takes the city and county names and codes from here rather than from the area
  // text.
  QVariantMap shared = {{"cityCode", QVariantMap{{"areaName", "厦门市"}, {"areaCode", "350200"}}},
                        {"countryCode", QVariantMap{{"areaName", "思明区"}, {"areaCode", "350203"}}}};
};

// Keeps the open form, its screen and its recording target between helper calls; every helper
// below works on whichever form openForm built last.
class CommitViewTest : public ScreenStackTest {
 protected:
  // Both singletons are process-wide and read by the form, so they are emptied before every test.
  void SetUp() override {
    ScreenStackTest::SetUp();
    passParams::sharePassParams().setParams({});
    PackManager::shareInstance().setPackageModes({});
  }
  // Deleting every picker sheet under the application window keeps a sheet left open by a failed
  // assertion from reaching the next test. The singletons are emptied again before the base
  // teardown runs.
  void TearDown() override {
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    passParams::sharePassParams().setParams({});
    PackManager::shareInstance().setPackageModes({});
    ScreenStackTest::TearDown();
  }

  // The form of that type on a plain screen, under where the title bar
  // would be, with the package modes PackManager holds when it is built.
  CommitView *openForm(int type, const QVariantList &modes = kCommitViewTwoModes,
                       const QVariantList &deliveries = kCommitViewDeliveries) {
    PackManager::shareInstance().setPackageModes(modes);
    // A fresh target for each form, so request counts from a previous case never carry over.
    target = std::make_unique<CommitViewRecordingTarget>();
    screen = new ViewController();
    // Pushed without animation and then waited for, so the view already has its final size when
    // the form's frame is derived from it.
    nav->pushViewController(screen, false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return screen->view()->isVisible(); }));
    const QSizeF size = screen->view()->size();
    // Offset by 64 and shortened by the same amount: a view 375 wide and 667 high gives QRectF(0,
    // 64, 375, 603).
    form = new CommitView(QRectF(0, 64, size.width(), size.height() - 64), type);
    // Deliveries and target are set before the form goes on screen, so the first tap or check
    // already finds them.
    form->setDeliveryList(deliveries);
    form->setTarget(target.get());
    screen->view()->addSubview(form);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->isVisible(); }));
    return form;
  }
  void closeForm() {
    // Pops the screen; the QPointer is then cleared at once so no later helper reaches the closed
    // form through it.
    closePages();
    form = nullptr;
  }

  // The tag is looked up inside the form, and qobject_cast yields null when the tag is absent or
  // names another kind of view. The layout test relies on that null to find missing sections.
  TextField *field(int tag) const { return qobject_cast<TextField *>(form->viewWithTag(tag)); }
  Button *button(int tag) const { return qobject_cast<Button *>(form->viewWithTag(tag)); }
  // An empty title when the tag has no button, so a missing button compares unequal to any real
  // title instead of crashing.
  QString title(int tag) const {
    return button(tag) ? button(tag)->titleForState(Button::Normal) : QString();
  }
  // Compares the mark's bitmap pixel for pixel with the two named images. A mark showing neither
  // image fails the second expectation, and the result is true only for the selected image.
  bool markSelected(int tag) const {
    auto *mark = qobject_cast<ImageView *>(form->viewWithTag(tag));
    EXPECT_NE(mark, nullptr);
    if (mark == nullptr) return false;
    const QImage selected = Image::named("fs_main_login_selected").bitmap();
    const QImage normal = Image::named("fs_main_login_normal").bitmap();
    EXPECT_TRUE(mark->image().bitmap() == selected || mark->image().bitmap() == normal) << tag;
    return mark->image().bitmap() == selected;
  }

  // Confirms the open sheet on `row`, turning its wheel by a finger first.
  void confirmSheet(int row = -1) {
    // Held as a QPointer because confirming deletes the sheet later, and the wait below watches
    // for the pointer to turn null.
    QPointer<QVRCommonPickerView> sheet = form->pickerSheet();
    ASSERT_FALSE(sheet.isNull());
    // A row of -1, or the row already selected, taps nothing and confirms whatever the sheet
    // preselected.
    if (row >= 0 && row != sheet->selectedIndex()) {
      PickerWheel *wheel = sheet->mainPickerView();
      const double rowHeight = wheel->rowSizeForComponent(0).height();
      const int steps = row - static_cast<int>(sheet->selectedIndex());
      // A tap `steps` rows away from the wheel's middle turns it to that row: going from row 0 to
      // row 2 with rows 40 high, the finger lands 80 below the middle.
      tapIn(wheel, QPointF(wheel->width() / 2.0, wheel->height() / 2.0 + steps * rowHeight));
      ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == row; }));
    }
    tap(sheet->btnItemMakeSure());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Flushing DeferredDelete events makes a sheet closed with deleteLater actually go away, so
      // the QPointer turns null within the wait.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    }));
  }
  // The open sheet shows this title and these rows, each as "code:name".
  void expectSheet(const QString &title, const QStringList &rows) {
    QVRCommonPickerView *sheet = form->pickerSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), title);
    QStringList shown;
    // Rows are read from the sheet's data source rather than from what is drawn, and are joined as
    // code and name, so one list compares both at once.
    for (const DataDictionary_back_cart_item &row : sheet->pickerViewDatasource())
      shown << row.ITEM_CODE() + ":" + row.ITEM_NAME();
    EXPECT_EQ(shown, rows);
  }
  void chooseDelivery(int row) {
    // Opens the sheet by a real tap on the button, unlike fill, which calls deliveryModeClicked
    // directly.
    tap(button(CommitView::kDeliveryModeButtonTag));
    confirmSheet(row);
  }

  void fill(const CommitViewEntries &entries) {
    // Only types 1001 and 1002 lay out the switch; on the other types the cast yields null and
    // `agree` is ignored.
    if (auto *agree = qobject_cast<Switch *>(form->viewWithTag(CommitView::kAgreementSwitchTag)))
      agree->setOn(entries.agree);
    // Ascending tags: the receiver is set after the name that is copied into it.
    for (auto it = entries.texts.begin(); it != entries.texts.end(); ++it) {
      // Tags that the type does not lay out are skipped, so one CommitViewEntries value serves
      // every form type.
      if (TextField *input = field(it.key())) input->setText(it.value());
    }
    if (!entries.area.isEmpty()) form->updateAreaData(entries.area);
    if (entries.chooseDelivery) {
      // Called directly rather than tapped, so it works even when the form has slid or scrolled
      // the button out of reach; confirmSheet() with no row keeps the preselected first mode.
      form->deliveryModeClicked();
      confirmSheet();
    }
    // Stored after the fields are filled; the checks and formDictionary calls in the tests run
    // later and see it.
    passParams::sharePassParams().setParams(entries.shared);
  }

  // Drags the form up by a finger through the window, from the pay section's
  // label.
  void dragForm() {
    QWindow *window = ApplicationWindow::shared().windowHandle();
    // The press point is mapped from the scroll view into window coordinates, because QTest sends
    // the events to the window handle.
    const QPoint from = form->scrollView()->mapTo(form->window(), QPoint(200, 460));
    const QPoint to = from - QPoint(0, 120);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Four moves of 30 points each, 200 ms apart, then a release after 500 ms, so the gesture
    // counts as a drag and not as a tap.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(window, from + (to - from) * step / 4, 200);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to, 500);
  }

  // The fixture owns the target and replaces it on each openForm. Screen and form are QPointers,
  // so once closePages deletes them they read as null instead of dangling.
  std::unique_ptr<CommitViewRecordingTarget> target;
  QPointer<ViewController> screen;
  QPointer<CommitView> form;
};

// Types 1001 and 1002 lay out customer, agreement and receiver rows. Types 1004, 1005 and 1021 lay
// out the receiver only. Type 1011 lays out the customer without agreement or receiver, and its
// first row starts 5 lower.
TEST_F(CommitViewTest, EachFormTypeLaysOutItsSections) {
  using V = CommitView;
  const QList<int> customer = {V::kNameFieldTag, V::kIdNumberFieldTag};
  const QList<int> agreement = {V::kAgreementSwitchTag, V::kAgreementLinkTag, V::kStartTimeButtonTag};
  const QList<int> receiver = {V::kReceiverNameFieldTag};
  const QList<int> common = {V::kPhoneFieldTag,       V::kAreaButtonTag,     V::kDeliveryModeButtonTag,
                             V::kAddressFieldTag,     V::kOnlineButtonTag,   V::kOnlineMarkTag,
                             V::kOnDeliveryButtonTag, V::kOnDeliveryMarkTag, V::kInvoiceFieldTag,
                             V::kRemarkFieldTag,      V::kAmountLabelTag,    V::kCommitButtonTag};
  struct Case {
    int type;
    QList<QList<int>> shown;
    QList<QList<int>> absent;
    // Where the first row starts, and the bottom of the remark section.
    double top;
    double contentHeight;
  };
  // The content height follows what is laid out: the receiver-only types end 220 above types 1001
  // and 1002 (705 - 485), and type 1011 ends 156 above them (705 - 549).
  const std::vector<Case> cases = {
      {1001, {customer, agreement, receiver}, {}, 0, 705},
      {1002, {customer, agreement, receiver}, {}, 0, 705},
      {1004, {receiver}, {customer, agreement}, 0, 485},
      {1005, {receiver}, {customer, agreement}, 0, 485},
      {1021, {receiver}, {customer, agreement}, 0, 485},
      {1011, {customer}, {agreement, receiver}, 5, 549},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    openForm(c.type);
    EXPECT_EQ(form->myType(), c.type);
    // The common group is appended to the type's own groups, so one loop checks both.
    for (const QList<int> &tags : c.shown + QList<QList<int>>{common}) {
      for (const int tag : tags) EXPECT_NE(form->viewWithTag(tag), nullptr) << tag;
    }
    for (const QList<int> &tags : c.absent) {
      for (const int tag : tags) EXPECT_EQ(form->viewWithTag(tag), nullptr) << tag;
    }
    // The photo section is laid out by no type; turning its page is harmless.
    for (const int tag : {V::kPhotoFrontButtonTag, V::kPhotoFrontMarkTag, V::kPhotoBackButtonTag,
                          V::kPhotoBackMarkTag, V::kPhotoPagesTag})
      EXPECT_EQ(form->viewWithTag(tag), nullptr) << tag;
    form->setNeedUploadIDCardBack();

    // The name field heads the form on 1011 and on the types below 1003 (1001, 1002); on every
    // other type the receiver field heads it.
    const int firstTag = c.type == 1011 || c.type < 1003 ? V::kNameFieldTag : V::kReceiverNameFieldTag;
    auto *firstRow = qobject_cast<View *>(field(firstTag)->parentWidget());
    ASSERT_NE(firstRow, nullptr);
    // The first row spans the form's width at the case's top offset and is exactly kRowHeight
    // high.
    EXPECT_EQ(firstRow->frame(), QRectF(0, c.top, form->width(), V::kRowHeight));
    EXPECT_EQ(firstRow->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(form->scrollView()->contentSize().height(), c.contentHeight);
    // The scroll view stops where the footer begins, so its height plus kFooterHeight equals the
    // form height.
    EXPECT_EQ(form->scrollView()->frame(), QRectF(0, 0, form->width(), form->height() - V::kFooterHeight));
    // Paying online is chosen on every new form, whatever its type.
    EXPECT_EQ(form->payType(), V::kPayOnline);
    closeForm();
  }
}

TEST_F(CommitViewTest, FieldsButtonsAndFooterLookAsTheyShould) {
  // Type 1001 lays out every text field, so a single form covers all seven placeholders.
  openForm(1001);
  using V = CommitView;
  const QList<std::pair<int, QString>> placeholders = {{V::kNameFieldTag, "请输入姓名"},
                                                       {V::kIdNumberFieldTag, "请输入身份证号"},
                                                       {V::kReceiverNameFieldTag, "请输入收货人姓名"},
                                                       {V::kPhoneFieldTag, "请输入收货人手机号码"},
                                                       {V::kAddressFieldTag, "请输入详细地址"},
                                                       {V::kInvoiceFieldTag, "公司名称或个人姓名，可不填"},
                                                       {V::kRemarkFieldTag, "订单备注，限100个字以内"}};
  for (const auto &[tag, placeholder] : placeholders) {
    SCOPED_TRACE(tag);
    TextField *input = field(tag);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->placeholder(), placeholder);
    EXPECT_EQ(input->font(), Font::systemFont(16));
    EXPECT_EQ(input->clearButtonMode(), TextField::ViewMode::WhileEditing);
    EXPECT_EQ(input->returnKeyType(), TextField::ReturnKeyType::Done);
  }
  // The ID number and phone fields are the two checked for the numbers-and-punctuation keyboard.
  EXPECT_EQ(field(V::kIdNumberFieldTag)->keyboardType(), TextField::KeyboardType::NumbersAndPunctuation);
  EXPECT_EQ(field(V::kPhoneFieldTag)->keyboardType(), TextField::KeyboardType::NumbersAndPunctuation);

  auto *agree = qobject_cast<Switch *>(form->viewWithTag(V::kAgreementSwitchTag));
  ASSERT_NE(agree, nullptr);
  EXPECT_FALSE(agree->isOn());
  EXPECT_EQ(title(V::kAgreementLinkTag), "《Veltra移动用户入网协议》");
  EXPECT_EQ(title(V::kStartTimeButtonTag), "全月套餐");
  EXPECT_EQ(form->codeRemark(), "A1");
  EXPECT_EQ(form->pkgDataArray(), (QStringList{"全月套餐", "次月开通"}));
  EXPECT_EQ(title(V::kAreaButtonTag), V::kAreaPrompt);
  EXPECT_EQ(title(V::kDeliveryModeButtonTag), V::kDeliveryModePrompt);
  // Area and delivery buttons split their row at the form's middle: on a form 375 wide the area
  // button ends at 187.5 and the delivery button starts there.
  EXPECT_EQ(button(V::kAreaButtonTag)->frame().right(), form->frame().width() / 2);
  EXPECT_EQ(button(V::kDeliveryModeButtonTag)->frame().left(), form->frame().width() / 2);

  EXPECT_EQ(title(V::kOnlineButtonTag), "网上支付");
  EXPECT_EQ(title(V::kOnDeliveryButtonTag), "货到付款");
  // With no delivery mode chosen yet, only online shows, and the hidden on-delivery button shares
  // its frame.
  EXPECT_TRUE(button(V::kOnlineButtonTag)->isSelected());
  EXPECT_FALSE(button(V::kOnlineButtonTag)->isHidden());
  EXPECT_TRUE(button(V::kOnDeliveryButtonTag)->isHidden());
  EXPECT_EQ(button(V::kOnDeliveryButtonTag)->frame(), button(V::kOnlineButtonTag)->frame());
  EXPECT_TRUE(markSelected(V::kOnlineMarkTag));
  EXPECT_FALSE(markSelected(V::kOnDeliveryMarkTag));

  // The footer stays at the bottom of the form.
  QWidget *footer = button(V::kCommitButtonTag)->parentWidget();
  EXPECT_EQ(qobject_cast<View *>(footer)->frame(),
            QRectF(0, form->height() - V::kFooterHeight, form->width(), V::kFooterHeight));
  EXPECT_EQ(title(V::kCommitButtonTag), "去结算");
  Label *amount = form->payMoneyLab();
  ASSERT_EQ(amount, form->viewWithTag(V::kAmountLabelTag));
  EXPECT_EQ(amount->textColor(), QColor("#ff7e0c"));
  EXPECT_EQ(amount->font(), Font::systemFont(18));
  // The price string is shown as given, with the currency suffix appended and no reformatting.
  form->updataPriceinfo("12.50");
  EXPECT_EQ(amount->text(), "12.50元");
}

// Each case starts from entries that pass, changes one thing, and expects the message of the first
// failing check, or an empty string when every check passes.
TEST_F(CommitViewTest, ChecksRunInOrderAndTellTheFirstFailure) {
  using V = CommitView;
  using Change = std::function<void(CommitViewEntries &)>;
  // Builds a change that overwrites one field's text; an empty value leaves that field blank.
  const auto text = [](int tag, const char *value) {
    return Change([tag, value](CommitViewEntries &e) { e.texts[tag] = QString::fromUtf8(value); });
  };
  struct Case {
    const char *name;
    int type;
    QVariantList modes;
    Change change;
    QString expected;
  };
  // A lone mode carrying the prompt title still fails the start-time check, as a form with no
  // modes at all does.
  const QVariantList promptMode = {commitViewMode("套餐生效时间", "X")};
  const std::vector<Case> cases = {
      {"agreement off", 1001, kCommitViewTwoModes, [](CommitViewEntries &e) { e.agree = false; },
       "请同意《Veltra移动用户入网协议》"},
      {"agreement off comes before every other", 1002, kCommitViewTwoModes,
       [](CommitViewEntries &e) {
         // Resets the entries and then strips everything else as well, so the agreement message
         // coming out shows its check runs before every other.
         e = CommitViewEntries{};
         e.agree = false;
         e.texts.clear();
         e.area.clear();
         e.chooseDelivery = false;
         e.shared.clear();
       },
       "请同意《Veltra移动用户入网协议》"},
      {"start time still the prompt", 1001, promptMode, {}, "请选择套餐生效时间!"},
      {"no package modes", 1002, {}, {}, "请选择套餐生效时间!"},
      {"no name", 1001, kCommitViewTwoModes, text(V::kNameFieldTag, ""), "请手动输入身份证名称！"},
      {"no ID number", 1002, kCommitViewTwoModes, text(V::kIdNumberFieldTag, ""), "请手动输入身份证号码！"},
      {"broadband without name", 1011, {}, text(V::kNameFieldTag, ""), "请手动输入身份证名称！"},
      {"broadband without ID number", 1011, {}, text(V::kIdNumberFieldTag, ""), "请手动输入身份证号码！"},
      {"a type without name fields is not asked for a name", 1021, {}, {}, ""},
      {"a type without name fields still needs a receiver",
       1021,
       {},
       text(V::kReceiverNameFieldTag, ""),
       "请输入收货人名称！"},
      {"a type without name fields still needs the shared area",
       1021,
       {},
       [](CommitViewEntries &e) { e.shared.clear(); },
       "请先选择收货地址！"},
      {"no receiver", 1001, kCommitViewTwoModes, text(V::kReceiverNameFieldTag, ""), "请输入收货人名称！"},
      {"no receiver, no customer asked", 1004, {}, text(V::kReceiverNameFieldTag, ""), "请输入收货人名称！"},
      {"no phone", 1005, {}, text(V::kPhoneFieldTag, ""), "请输入联系方式！"},
      {"broadband asks no receiver, only the contact",
       1011,
       {},
       text(V::kPhoneFieldTag, ""),
       "请输入联系方式！"},
      {"10-digit phone", 1004, {}, text(V::kPhoneFieldTag, "1380000000"), "联系电话输入有误！"},
      {"12-digit phone", 1001, kCommitViewTwoModes, text(V::kPhoneFieldTag, "138000000000"),
       "联系电话输入有误！"},
      {"letters in an 11-long phone pass", 1004, {}, text(V::kPhoneFieldTag, "1380000000x"), ""},
      {"no area", 1004, {}, [](CommitViewEntries &e) { e.area.clear(); }, "请选择配送地区！"},
      {"no delivery mode",
       1005,
       {},
       [](CommitViewEntries &e) { e.chooseDelivery = false; },
       "请选择配送方式！"},
      {"no address", 1011, {}, text(V::kAddressFieldTag, ""), "请输入详细收货地址！"},
      {"a city without county",
       1004,
       {},
       [](CommitViewEntries &e) { e.shared.remove("countryCode"); },
       "请先选择收货地址！"},
      {"no shared area at all", 1001, kCommitViewTwoModes, [](CommitViewEntries &e) { e.shared.clear(); },
       "请先选择收货地址！"},
      {"a JSON-null county", 1002, kCommitViewTwoModes,
       [](CommitViewEntries &e) { e.shared["countryCode"] = QVariant::fromValue(nullptr); },
       "请先选择收货地址！"},
      {"1001 complete", 1001, kCommitViewTwoModes, {}, ""},
      {"1002 complete", 1002, kCommitViewTwoModes, {}, ""},
      {"1004 complete", 1004, {}, {}, ""},
      {"1005 complete", 1005, {}, {}, ""},
      {"1011 complete", 1011, {}, {}, ""},
  };
  // A new form for each case, so the entries and modes of one case never reach the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    openForm(c.type, c.modes);
    CommitViewEntries entries;
    // An empty std::function leaves the default entries unchanged.
    if (c.change) c.change(entries);
    fill(entries);
    EXPECT_EQ(form->firstFailedCheck(), c.expected);
    closeForm();
  }
}

TEST_F(CommitViewTest, CommitShowsTheFailureOrHandsTheFormUpOnce) {
  openForm(1001);
  CommitViewEntries entries;
  // A 10-digit phone is the only fault, so the alert must carry the phone message.
  entries.texts[CommitView::kPhoneFieldTag] = "1380000000";
  fill(entries);
  tap(button(CommitView::kCommitButtonTag));
  // Each alert summary joins its fields with '|'; exactly one alert is expected, and nothing
  // reaches the target.
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|联系电话输入有误！|确定"});
  EXPECT_TRUE(target->commits.isEmpty());
  // What was typed stays.
  EXPECT_EQ(field(CommitView::kPhoneFieldTag)->text(), "1380000000");
  // The alert is deleted by hand so that the second tap starts with no alert visible.
  qDeleteAll(AlertView::visibleAlerts());

  field(CommitView::kPhoneFieldTag)->setText("13800000000");
  tap(button(CommitView::kCommitButtonTag));
  EXPECT_TRUE(visibleAlertSummaries().isEmpty());
  ASSERT_EQ(target->commits.size(), 1);
  // The target receives exactly what formDictionary returns at that moment, so the dictionary test
  // also covers what is handed over.
  EXPECT_EQ(target->commits.first(), form->formDictionary());
}

TEST_F(CommitViewTest, TheFormDictionaryFollowsTheFormType) {
  // A QVariant holding nullptr, which compares unequal both to an invalid QVariant and to an empty
  // string.
  const QVariant null = QVariant::fromValue(nullptr);
  const QVariantMap city{{"areaName", "厦门市"}, {"areaCode", "350200"}};
  const QVariantMap broadbandCity{{"areaName", "厦门市"}, {"areaCode", "350200"}, {"resAreaCode", "592"}};
  const QVariantMap county{{"areaName", "思明区"}, {"areaCode", "350203"}};
  // Only what differs by type; the rest is what CommitViewEntries types.
  struct Case {
    int type;
    QVariantList modes;
    QVariantList deliveries;
    QVariantMap cityCode;
    QString cityId;
    QVariant receiver;  // invalid: the address names no one
    QVariant certName;
    QVariant certNum;
    QVariant modeCode;
    QVariant deliveryType;
  };
  const QVariant receiver = "Han Meimei", name = "Li Lei", idNumber = "350102199001011234";
  const QVariantList oneMode = {commitViewMode("特惠开通", "Z9")};
  const QVariantList homeDelivery = {commitViewDelivery("上门配送", "1002", 2)};
  const QVariantList pickUp = {commitViewDelivery("到店自提", "1001", 1)};
  // Types without a start-time button give an empty modeCode, while a title with no known code
  // gives null. certName and certNum are null on the types without customer rows. Type 1011 has no
  // receiver row and so no name key.
  const std::vector<Case> cases = {
      {1001, kCommitViewTwoModes, kCommitViewDeliveries, city, "", receiver, name, idNumber, "02", "1004"},
      {1002, oneMode, homeDelivery, broadbandCity, "592", receiver, name, idNumber, null, "1002"},
      {1004, kCommitViewTwoModes, kCommitViewDeliveries, city, "", receiver, null, null, "", "1004"},
      {1005, {}, pickUp, city, "", receiver, null, null, "", null},
      {1011, kCommitViewTwoModes, kCommitViewDeliveries, broadbandCity, "592", QVariant(), name, idNumber, "",
       "1004"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    openForm(c.type, c.modes, c.deliveries);
    CommitViewEntries entries;
    // Only the city varies. A city carrying resAreaCode gives that code as cityId, and otherwise
    // cityId is empty.
    entries.shared = {{"cityCode", c.cityCode}, {"countryCode", county}};
    fill(entries);
    QVariantMap addrInfo{{"phoneNum", "13800000000"},     {"cityId", c.cityId},
                         {"cityName", "厦门市"},          {"countryId", "350203"},
                         {"countryName", "思明区"},       {"address", "No. 1 Harbour Road"},
                         {"@class", kCommitViewAddrClass}};
    // Type 1011's addrInfo lacks the name key altogether, rather than holding an empty name.
    if (c.receiver.isValid()) addrInfo.insert("name", c.receiver);
    const QVariantMap productInfo{{"invoiceInfo", "ACME"},
                                  {"certName", c.certName},
                                  {"certNum", c.certNum},
                                  {"modeCode", c.modeCode},
                                  {"remark", "after six"}};
    const QVariantMap expected = {{"addrInfo", addrInfo},
                                  {"productInfo", productInfo},
                                  {"payType", QVariantMap{{"payType", "1"}}},
                                  {"deliveryTypeInfo", QVariantMap{{"deliveryType", c.deliveryType}}}};
    EXPECT_EQ(form->formDictionary(), expected);
    closeForm();
  }
}

TEST_F(CommitViewTest, TheStartTimeTitleGivesTheModeCode) {
  const QVariant null = QVariant::fromValue(nullptr);
  // The code depends only on the title text: both wordings of each title share a code, and an
  // unknown title or the prompt gives null.
  const QList<std::pair<QString, QVariant>> cases = {
      {"全月套餐", "02"}, {"全月开通", "02"}, {"半月套餐", "03"},     {"半月开通", "03"},
      {"次月开通", "01"}, {"立即生效", null}, {"套餐生效时间", null},
  };
  for (const int type : {1001, 1002}) {
    for (const auto &[name, code] : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(type).arg(name).toStdString());
      // A single mode becomes the start-time title without opening the picker, so its title alone
      // decides the code.
      openForm(type, {commitViewMode(name, "R")});
      EXPECT_EQ(form->formDictionary()["productInfo"].toMap()["modeCode"], code);
      closeForm();
    }
  }
  // Nothing to choose from: no title, no code.
  openForm(1001, {});
  EXPECT_EQ(form->formDictionary()["productInfo"].toMap()["modeCode"], null);
}

TEST_F(CommitViewTest, TheStartTimePickerOffersTheModesWithTheSecondPreselected) {
  // Exactly one mode: shown, nothing to tap.
  openForm(1001, {commitViewMode("次月开通", "C1")});
  EXPECT_EQ(title(CommitView::kStartTimeButtonTag), "次月开通");
  EXPECT_EQ(form->codeRemark(), "C1");
  // Disabled, so the tap below opens no sheet and the only mode stays chosen.
  EXPECT_FALSE(button(CommitView::kStartTimeButtonTag)->isEnabled());
  tap(button(CommitView::kStartTimeButtonTag));
  EXPECT_EQ(form->pickerSheet(), nullptr);
  closeForm();

  // Two modes: confirming without turning the wheel takes the second.
  const QVariantList three = {commitViewMode("全月套餐", "A1"), commitViewMode("次月开通", "B2"),
                              commitViewMode("半月套餐", "C3")};
  openForm(1002, three);
  // Focus is put in a field first, so the test can show that the tap ends editing before the sheet
  // opens.
  field(CommitView::kAddressFieldTag)->becomeFirstResponder();
  tap(button(CommitView::kStartTimeButtonTag));
  EXPECT_EQ(focusedTag(), 0) << "the keyboard closes first";
  // Start-time rows are coded by their position, 0, 1 and 2.
  ASSERT_NO_FATAL_FAILURE(expectSheet("选择套餐", {"0:全月套餐", "1:次月开通", "2:半月套餐"}));
  confirmSheet();
  EXPECT_EQ(title(CommitView::kStartTimeButtonTag), "次月开通");
  EXPECT_EQ(form->codeRemark(), "B2");

  // Turned to the third row.
  tap(button(CommitView::kStartTimeButtonTag));
  // One tap moves the wheel from the preselected row to row 2, and confirming takes that mode's
  // title and remark.
  confirmSheet(2);
  EXPECT_EQ(title(CommitView::kStartTimeButtonTag), "半月套餐");
  EXPECT_EQ(form->codeRemark(), "C3");
  closeForm();

  // No modes, or entries that are not dictionaries: no crash, no sheet.
  for (const QVariantList &modes :
       {QVariantList{}, QVariantList{QVariant::fromValue(nullptr), QVariant("x")}}) {
    openForm(1001, modes);
    EXPECT_EQ(form->codeRemark(), "");
    tap(button(CommitView::kStartTimeButtonTag));
    // With no entries no sheet opens and the title stays empty. Entries that are not dictionaries
    // still open a sheet, and confirming it also leaves the title empty.
    if (modes.isEmpty()) {
      EXPECT_EQ(title(CommitView::kStartTimeButtonTag), "");
      EXPECT_EQ(form->pickerSheet(), nullptr);
    } else {
      confirmSheet();
      EXPECT_EQ(title(CommitView::kStartTimeButtonTag), "");
    }
    closeForm();
  }
}

TEST_F(CommitViewTest, TheDeliveryModeDecidesWhetherPayingOnDeliveryIsOffered) {
  openForm(1004);
  tap(button(CommitView::kDeliveryModeButtonTag));
  // Every delivery row shows code 0 on the sheet, whatever deliveryid the entry has.
  ASSERT_NO_FATAL_FAILURE(expectSheet("配送方式", {"0:邮寄快递", "0:上门配送", "0:到店自提"}));
  confirmSheet(1);
  Button *online = button(CommitView::kOnlineButtonTag);
  Button *onDelivery = button(CommitView::kOnDeliveryButtonTag);
  EXPECT_EQ(title(CommitView::kDeliveryModeButtonTag), "上门配送");
  EXPECT_FALSE(onDelivery->isHidden());
  // Once both pay buttons show, on-delivery moves to x 10 and online to x 150; with online alone,
  // online sits at 10.
  EXPECT_EQ(onDelivery->frame().x(), 10);
  EXPECT_EQ(online->frame().x(), 150);
  EXPECT_EQ(form->payType(), "1") << "choosing a mode changes no pay type";

  tap(onDelivery);
  EXPECT_EQ(form->payType(), "2");
  closeForm();

  // One pay type: "邮寄快递" and "上门配送" take paying on delivery away and
  // with it the choice of it, back to paying online; a mode of another name
  // leaves the buttons and the choice as they were. Each mode is chosen on a
  // form of its own that offers paying on delivery (row `offering`) and has
  // it chosen.
  const QVariantList homeOnlineOnly = {commitViewDelivery("上门配送", "1002", 1),
                                       commitViewDelivery("上门配送", "1002", 2)};
  // Each row names the mode confirmed second, and how the pay buttons, pay type and marks should
  // look after it.
  const struct {
    const char *name;
    QVariantList deliveries;
    int offering;
    int row;
    const char *title;
    bool onDeliveryHidden;
    double onlineX;
    const char *payType;
    bool onDeliverySelected;
    bool onlineMark;
    bool onDeliveryMark;
  } onlineOnly[] = {
      {"posting", kCommitViewDeliveries, 1, 0, "邮寄快递", true, 10, "1", false, true, false},
      {"home delivery paid online", homeOnlineOnly, 1, 0, "上门配送", true, 10, "1", false, true, false},
      {"picking up", kCommitViewDeliveries, 1, 2, "到店自提", false, 150, "2", true, false, true},
  };
  // Row `offering` is a mode listing both pay types in both lists, so on-delivery can be chosen
  // before the mode under test is confirmed.
  for (const auto &c : onlineOnly) {
    SCOPED_TRACE(c.name);
    openForm(1004, kCommitViewTwoModes, c.deliveries);
    chooseDelivery(c.offering);
    ASSERT_FALSE(button(CommitView::kOnDeliveryButtonTag)->isHidden());
    tap(button(CommitView::kOnDeliveryButtonTag));
    ASSERT_EQ(form->payType(), "2");
    chooseDelivery(c.row);
    EXPECT_EQ(title(CommitView::kDeliveryModeButtonTag), c.title);
    EXPECT_EQ(button(CommitView::kOnDeliveryButtonTag)->isHidden(), c.onDeliveryHidden);
    EXPECT_EQ(button(CommitView::kOnlineButtonTag)->frame().x(), c.onlineX);
    EXPECT_EQ(form->payType(), c.payType);
    EXPECT_EQ(form->formDictionary()["payType"].toMap()["payType"], c.payType);
    // Online stays selected in every row, because choosing on-delivery leaves online's selected
    // state as it was.
    EXPECT_TRUE(button(CommitView::kOnlineButtonTag)->isSelected());
    EXPECT_EQ(button(CommitView::kOnDeliveryButtonTag)->isSelected(), c.onDeliverySelected);
    EXPECT_EQ(markSelected(CommitView::kOnlineMarkTag), c.onlineMark);
    EXPECT_EQ(markSelected(CommitView::kOnDeliveryMarkTag), c.onDeliveryMark);
    closeForm();
  }

  // A mode without a pay-type list offers both; no modes open nothing.
  openForm(1004, {},
           {QVariantMap{{"deliveryName", "邮寄快递"}, {"payTypeList", QVariant::fromValue(nullptr)}}});
  chooseDelivery(0);
  EXPECT_FALSE(button(CommitView::kOnDeliveryButtonTag)->isHidden());
  closeForm();
  // No deliveries: the button keeps its prompt and opens no sheet.
  openForm(1004, {}, {});
  tap(button(CommitView::kDeliveryModeButtonTag));
  EXPECT_EQ(form->pickerSheet(), nullptr);
  EXPECT_EQ(title(CommitView::kDeliveryModeButtonTag), CommitView::kDeliveryModePrompt);
}

TEST_F(CommitViewTest, PayButtonsToggleThemselvesAndSetThePayTypeWhenChosen) {
  using V = CommitView;
  struct Case {
    QList<int> taps;
    QString payType;
    bool onlineSelected;
    bool onDeliverySelected;
    bool onlineMark;
    bool onDeliveryMark;
  };
  // A mark is lit only for the button whose id equals the pay type, and only while that button is
  // selected; tapping on-delivery twice leaves pay type "2" with neither mark lit.
  const std::vector<Case> cases = {
      {{}, "1", true, false, true, false},
      {{V::kOnlineButtonTag}, "1", false, false, false, false},
      {{V::kOnlineButtonTag, V::kOnlineButtonTag}, "1", true, false, true, false},
      {{V::kOnDeliveryButtonTag}, "2", true, true, false, true},
      {{V::kOnDeliveryButtonTag, V::kOnDeliveryButtonTag}, "2", true, false, false, false},
      // Unchoosing online keeps the on-delivery pay type.
      {{V::kOnDeliveryButtonTag, V::kOnlineButtonTag}, "2", false, true, false, true},
      {{V::kOnDeliveryButtonTag, V::kOnlineButtonTag, V::kOnlineButtonTag}, "1", true, true, true, false},
  };
  for (const Case &c : cases) {
    QStringList taps;
    for (const int tag : c.taps) taps << QString::number(tag);
    SCOPED_TRACE(taps.join(',').toStdString());
    openForm(1004);
    // Row 1 lists both pay types, so both buttons show before any tap.
    chooseDelivery(1);
    for (const int tag : c.taps) tap(button(tag));
    EXPECT_EQ(form->payType(), c.payType);
    EXPECT_EQ(button(V::kOnlineButtonTag)->isSelected(), c.onlineSelected);
    EXPECT_EQ(button(V::kOnDeliveryButtonTag)->isSelected(), c.onDeliverySelected);
    EXPECT_EQ(markSelected(V::kOnlineMarkTag), c.onlineMark);
    EXPECT_EQ(markSelected(V::kOnDeliveryMarkTag), c.onDeliveryMark);
    EXPECT_EQ(form->formDictionary()["payType"].toMap()["payType"], c.payType);
    closeForm();
  }
}

TEST_F(CommitViewTest, TypingTheNameFillsTheReceiver) {
  openForm(1001);
  TextField *name = field(CommitView::kNameFieldTag);
  // A real tap gives the name field focus, so the keystrokes below reach its line edit as a user's
  // would.
  tap(name);
  ASSERT_EQ(focusedTag(), CommitView::kNameFieldTag);
  QTest::keyClicks(name->lineEdit(), "Li");
  // The receiver follows every keystroke in the name, including the backspace below, and the test
  // expects no change in the other direction.
  EXPECT_EQ(field(CommitView::kReceiverNameFieldTag)->text(), "Li");
  QTest::keyClicks(name->lineEdit(), " Lei");
  EXPECT_EQ(field(CommitView::kReceiverNameFieldTag)->text(), "Li Lei");
  QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(field(CommitView::kReceiverNameFieldTag)->text(), "Li Le");
  // The receiver may be changed on its own afterwards.
  field(CommitView::kReceiverNameFieldTag)->setText("Han");
  EXPECT_EQ(name->text(), "Li Le");
}

TEST_F(CommitViewTest, EditingSlidesTheFormUpByFieldAndTypeAsFarAsAKeyboardPanelCovers) {
  using V = CommitView;
  struct Case {
    int type;
    int tag;
    double shift;  // under a phone's keyboard
  };
  // The slide is the smaller of the field's own amount and the panel height: the 1001 address
  // field slides 180 under a 180 panel and 230 under a 300 panel.
  const std::vector<Case> cases = {
      {1001, V::kAddressFieldTag, 230},    {1001, V::kInvoiceFieldTag, 230},
      {1001, V::kRemarkFieldTag, 230},     {1001, V::kReceiverNameFieldTag, 150},
      {1001, V::kPhoneFieldTag, 150},      {1001, V::kNameFieldTag, 0},
      {1002, V::kAddressFieldTag, 150},    {1002, V::kInvoiceFieldTag, 150},
      {1002, V::kRemarkFieldTag, 200},     {1002, V::kReceiverNameFieldTag, 150},
      {1004, V::kAddressFieldTag, 150},    {1004, V::kRemarkFieldTag, 200},
      {1004, V::kReceiverNameFieldTag, 0}, {1004, V::kPhoneFieldTag, 0},
      {1011, V::kPhoneFieldTag, 0},        {1011, V::kInvoiceFieldTag, 150},
  };
  // No panel is a desktop: nothing to make room for.
  const std::optional<double> panels[] = {std::nullopt, 180, 300};
  for (const Case &c : cases) {
    for (const std::optional<double> &panel : panels) {
      SCOPED_TRACE(
          QStringLiteral("%1/%2 under %3").arg(c.type).arg(c.tag).arg(panel.value_or(0)).toStdString());
      // The panel exists before the form opens, so editing begins with the panel already known.
      std::optional<CoveringKeyboard> keyboard;
      if (panel) keyboard.emplace(*panel);
      openForm(c.type);
      TextField *input = field(c.tag);
      ASSERT_NE(input, nullptr);
      ASSERT_TRUE(input->becomeFirstResponder());
      EXPECT_EQ(form->scrollView()->frame().y(), -std::min(c.shift, panel.value_or(0)));
      // Return ends editing, and the form slides back to 0 however far it had moved.
      input->pressReturn();
      EXPECT_EQ(focusedTag(), 0);
      EXPECT_EQ(form->scrollView()->frame().y(), 0);
      closeForm();
    }
  }
}

TEST_F(CommitViewTest, AKeyboardPanelToldAfterEditingBeganSlidesTheFormThen) {
  // Editing begins with no panel, so the form stays put until the panel is announced.
  openForm(1001);
  TextField *address = field(CommitView::kAddressFieldTag);
  ASSERT_TRUE(address->becomeFirstResponder());
  EXPECT_EQ(form->scrollView()->frame().y(), 0);
  const CoveringKeyboard panel(260);
  // With a 260 panel, the address field's own 230 is the smaller amount, so the form moves to
  // -230.
  Keyboard::panelChanged();
  EXPECT_EQ(form->scrollView()->frame().y(), -230);
  Keyboard::panelChanged();  // told again: the form stays where it is
  EXPECT_EQ(form->scrollView()->frame().y(), -230);
  address->pressReturn();
  EXPECT_EQ(form->scrollView()->frame().y(), 0);
}

TEST_F(CommitViewTest, DraggingTheFormEndsEditing) {
  const CoveringKeyboard panel(300);
  openForm(1001);
  ASSERT_TRUE(field(CommitView::kAddressFieldTag)->becomeFirstResponder());
  // Under a 300 panel the address field slides by its own 230.
  EXPECT_EQ(form->scrollView()->frame().y(), -230);
  dragForm();
  EXPECT_EQ(focusedTag(), 0);
  EXPECT_EQ(form->scrollView()->frame().y(), 0);
  // Editing ends and the form slides back, while the drag still scrolled the content past 0.
  EXPECT_GT(form->scrollView()->contentOffset().y(), 0);
}

TEST_F(CommitViewTest, AreaAgreementAndChoiceButtonsReachTheScreen) {
  openForm(1001);
  // The agreement needs the typed name.
  tap(button(CommitView::kAgreementLinkTag));
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示信息|请先输入身份证名称！|确定"});
  EXPECT_TRUE(target->protocols.isEmpty());
  qDeleteAll(AlertView::visibleAlerts());
  field(CommitView::kNameFieldTag)->setText("Li Lei");
  tap(button(CommitView::kAgreementLinkTag));
  // The screen receives the typed name and the remark of the current mode, the first of the two
  // default modes.
  EXPECT_EQ(target->protocols, (QList<QVariantMap>{{{"name", "Li Lei"}, {"codeRemark", "A1"}}}));

  // Each choice button closes the keyboard of the field being edited.
  for (const int fieldTag : {CommitView::kNameFieldTag, CommitView::kIdNumberFieldTag,
                             CommitView::kPhoneFieldTag, CommitView::kAddressFieldTag}) {
    for (const int buttonTag :
         {CommitView::kAreaButtonTag, CommitView::kDeliveryModeButtonTag, CommitView::kStartTimeButtonTag}) {
      SCOPED_TRACE(QStringLiteral("%1/%2").arg(fieldTag).arg(buttonTag).toStdString());
      ASSERT_TRUE(field(fieldTag)->becomeFirstResponder());
      // The form may have slid the button out of sight: pressed as if seen.
      emit button(buttonTag)->touchUpInside();
      EXPECT_EQ(focusedTag(), 0);
      // Whichever button opened a sheet, it is cancelled and waited out before the next field
      // takes focus.
      if (form->pickerSheet() != nullptr) form->pickerSheet()->cancelButtonClicked();
      ASSERT_TRUE(QTest::qWaitFor([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form->pickerSheet() == nullptr;
      }));
    }
  }
  // Only the area button asks the screen for area data, once for each of the four fields.
  EXPECT_EQ(target->areaRequests, 4);

  // A fixed area: shown, no longer tappable.
  form->initAreaData("厦门市思明区");
  EXPECT_EQ(title(CommitView::kAreaButtonTag), "厦门市思明区");
  EXPECT_FALSE(button(CommitView::kAreaButtonTag)->isEnabled());
  tap(button(CommitView::kAreaButtonTag));
  EXPECT_EQ(target->areaRequests, 4);
  form->updateAreaData("福州市鼓楼区");
  EXPECT_EQ(title(CommitView::kAreaButtonTag), "福州市鼓楼区");

  // Without a screen nothing is asked and nothing breaks.
  form->setTarget(nullptr);
  tap(button(CommitView::kAgreementLinkTag));
  EXPECT_EQ(target->protocols.size(), 1);
  EXPECT_EQ(target->cameraRequests, 0);
}

// The photo section, laid out on request below the remark section: each of
// its buttons asks the screen for the camera, a photo takes the place of its
// button's mark, and the section turns to the back once asked.
TEST_F(CommitViewTest, ThePhotoSectionLiesBelowTheOthersAndShowsThePhotos) {
  using V = CommitView;
  // Type 1004 has no customer rows, yet the section can still be added on request.
  openForm(1004);
  const double width = form->width();
  const double remarkBottom = form->scrollView()->contentSize().height();
  form->addPhotoSection();
  // The section adds a hint 50 high, pages 196 high and a 10-point margin: 256 in all below the
  // remark section.
  EXPECT_EQ(form->scrollView()->contentSize().height(), remarkBottom + 50 + 196 + 10);
  auto *pages = qobject_cast<ScrollView *>(form->viewWithTag(V::kPhotoPagesTag));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->frame(), QRectF(0, remarkBottom + 50, width, 196));
  // Two pages side by side, front then back, each as wide as the form.
  EXPECT_EQ(pages->contentSize(), QSizeF(2 * width, 196));
  const QList<Label *> labels = form->scrollView()->findChildren<Label *>();
  const auto hint = std::find_if(labels.begin(), labels.end(), [](Label *label) {
    return label->text() == "按照公安部、工信部实名制要求，为保障用户的合法权益，请机主上传本人身份证！";
  });
  ASSERT_NE(hint, labels.end());
  EXPECT_EQ((*hint)->frame(), QRectF(10, remarkBottom, width - 20, 50));

  const struct {
    const char *side;
    int button;
    int mark;
    QString title;
    QRectF frame;
  } sides[] = {
      {"front",
       V::kPhotoFrontButtonTag,
       V::kPhotoFrontMarkTag,
       "上传本人身份证正面",
       {20, 10, width - 40, 176}},
      {"back",
       V::kPhotoBackButtonTag,
       V::kPhotoBackMarkTag,
       "上传本人身份证反面",
       {width + 20, 10, width - 40, 176}},
  };
  // Scrolled so that the section is in view and the taps land on its buttons.
  form->scrollView()->setContentOffset(QPointF(0, remarkBottom));
  int cameraRequests = 0;
  for (const auto &side : sides) {
    SCOPED_TRACE(side.side);
    Button *photoButton = button(side.button);
    ASSERT_NE(photoButton, nullptr);
    EXPECT_EQ(photoButton->frame(), side.frame);
    EXPECT_EQ(title(side.button), side.title);
    EXPECT_FALSE(form->viewWithTag(side.mark)->isHidden());
    tap(photoButton);
    EXPECT_EQ(target->cameraRequests, ++cameraRequests);

    QImage photo(160, 100, QImage::Format_RGB32);
    photo.fill(QColor(0x30, 0x80, 0xc0));
    QPainter(&photo).fillRect(QRect(10, 20, 45, 60), Qt::white);
    // The flag picks the back side; the photo becomes the button's background and that button's
    // mark is hidden.
    form->showIDCardPhoto(photo, side.button == V::kPhotoBackButtonTag);
    EXPECT_EQ(photoButton->backgroundImageForState(Button::Normal).bitmap(), photo);
    EXPECT_TRUE(form->viewWithTag(side.mark)->isHidden());
    if (side.button == V::kPhotoFrontButtonTag) {
      EXPECT_TRUE(button(V::kPhotoBackButtonTag)->backgroundImageForState(Button::Normal).isNull());
      EXPECT_FALSE(form->viewWithTag(V::kPhotoBackMarkTag)->isHidden());
      // The reference picture is taken after the front photo and before the turn to the back.
      EXPECT_TRUE(windowMatchesReferencePicture("commit-view-photos-375"));
      // The back is reached once the form turns to it.
      form->setNeedUploadIDCardBack();
      // Turning scrolls the pages one form width across, which brings the back button into view
      // for the next tap.
      EXPECT_EQ(pages->contentOffset(), QPointF(width, 0));
    }
  }
}

TEST_F(CommitViewTest, Screenshots) {
  struct Case {
    int type;
    const char *picture;
  };
  for (const Case &c : {Case{1001, "commit-view-1001-375"}, Case{1004, "commit-view-1004-375"},
                        Case{1011, "commit-view-1011-375"}}) {
    SCOPED_TRACE(c.type);
    openForm(c.type);
    form->updataPriceinfo("12.50");
    // Type 1011 gets a fixed area; the other types confirm row 1 so that both pay buttons show.
    if (c.type == 1011) {
      form->initAreaData("厦门市思明区");
    } else {
      chooseDelivery(1);
    }
    // Only forms with a name field get a name; type 1004 lays out none.
    if (TextField *name = field(CommitView::kNameFieldTag)) name->setText("Li Lei");
    EXPECT_TRUE(windowMatchesReferencePicture(QString::fromLatin1(c.picture)));
    closeForm();
  }
}

}  // namespace
