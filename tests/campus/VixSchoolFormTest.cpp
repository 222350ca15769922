/*
 * These tests cover the campus broadband form screen, which opens in mode "1", "2" or "(null)".
 * Each test opens it, types a number, picks from the city, street and package rows and then checks
 * two things: what the screen exposes, and the request bodies recorded under each service key
 * (qm0034, qm0042, qm0029, qm0035, qm0046). The steps build on each other. A whole number has to
 * be checked before the choice rows respond, a city has to be shown before a street search goes
 * out, and a street pick leads to a package and then a converged code. Most cases end with
 * closePages() so the next one starts on a fresh screen. The second namespace covers the keyboard
 * lift, scrolling to the remark, the remark's hint and a screen that has been closed.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <optional>

#include "platform/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextView.h"
#include "platform/ui/SegmentedControl.h"
#include "shell/ScreenRegistry.h"
#include "tests/campus/VixSchoolTest.h"
#include "tests/support/CoveringKeyboard.h"
#include "tests/support/Screenshots.h"
#include "tools/TitleBar.h"

namespace {

using Screen = VixSchoolViewController;

// The mode reaches the screen through the registry's argument map under kIsCGArgument, and
// isChangGui() returns it unchanged, so "(null)" is just another literal mode. Each screen is
// deleted here because it was never pushed onto a stack.
TEST_F(VixSchoolTest, OpensByNameInTheModeItIsGiven) {
  for (const QString &mode : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("(null)")}) {
    SCOPED_TRACE(mode.toStdString());
    auto *screen = qobject_cast<Screen *>(ScreenRegistry::create(
        QStringLiteral("VixSchoolViewController"), {{QString::fromLatin1(ScreenRegistry::kIsCGArgument), mode}}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->isChangGui(), mode);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    delete screen;
  }
}

// Each case lists three things: the fields that must exist and use the numbers-and-punctuation
// keyboard, the fields that must be absent, and whether the segmented control appears. Only mode
// "2" has both the SMS and the reader number fields, so only that mode has the segment.
TEST_F(VixSchoolTest, TheFormFollowsTheMode) {
  const struct {
    const char *mode;
    QList<int> fields;
    QList<int> absent;
    bool segment;
  } cases[] = {
      {"1", {Screen::kNumberOnlyFieldTag}, {Screen::kSmsNumberFieldTag, Screen::kReaderNumberFieldTag}, false},
      {"2",
       {Screen::kSmsNumberFieldTag, Screen::kSmsCodeFieldTag, Screen::kReaderNumberFieldTag},
       {Screen::kNumberOnlyFieldTag},
       true},
      {"(null)",
       {},
       {Screen::kNumberOnlyFieldTag, Screen::kSmsNumberFieldTag, Screen::kReaderNumberFieldTag},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    Screen *screen = openScreen(QString::fromLatin1(c.mode));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(titleOf(screen->titleBar()), QStringLiteral("Vix校园办理"));
    EXPECT_EQ(screen->segment() != nullptr, c.segment);
    for (int tag : c.fields) {
      ASSERT_NE(screen->field(tag), nullptr) << tag;
      EXPECT_EQ(screen->field(tag)->keyboardType(), TextField::KeyboardType::NumbersAndPunctuation) << tag;
    }
    for (int tag : c.absent) EXPECT_EQ(screen->field(tag), nullptr) << tag;
    // The city list is asked for at once.
    EXPECT_EQ(bodiesOf("qm0034").last(),
              (QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.QM0034Request"},
                           {"provinceCode", ""},
                           {"cityCode", ""},
                           {"countryCode", ""}}));
    // The city list comes from the qm0034 reply. Its entries carry resAreaCode, which later city
    // picks copy into the screen (for example 0591 for the first city).
    EXPECT_FALSE(screen->areaData().isEmpty());
    EXPECT_TRUE(screen->areaData().first().toMap().contains("resAreaCode"));
    // The three placeholders are in row order, so choiceField(0) is the city row, 1 the street row
    // and 2 the package row.
    const QStringList placeholders = {"请选择地市", "请输入小区/街道名称", "请选择套餐"};
    for (int row = 0; row < 3; ++row) EXPECT_EQ(screen->choiceField(row)->placeholder(), placeholders.at(row));
    const QList<std::pair<int, QString>> owners = {{Screen::kNameFieldTag, "机主姓名"},
                                                   {Screen::kIdFieldTag, "机主身份证号"},
                                                   {Screen::kAddressFieldTag, "详细地址(在报装地址基础上加)"},
                                                   {Screen::kContactFieldTag, "请输入联系电话"}};
    for (const auto &[tag, placeholder] : owners) EXPECT_EQ(screen->field(tag)->placeholder(), placeholder);
    // The fee field and the remark both hold their texts as real text. The remark's hint is
    // cleared only once editing starts (see the grey-hint test below).
    EXPECT_EQ(screen->field(Screen::kFeeFieldTag)->text(), "10元");
    EXPECT_EQ(screen->remarkView()->text(), "备注(选填)");
    EXPECT_EQ(screen->button(Screen::kOrderButtonTag)->titleForState(Button::Normal), "确认下单");
    // Closing the screen before the next mode means the request log's last qm0034 body and the
    // field checks belong to that mode's own screen.
    closePages();
  }
}

TEST_F(VixSchoolTest, ModeTwoSwitchesBetweenTheWays) {
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->segment()->titleForSegmentAtIndex(0), "验证码校验");
  EXPECT_EQ(screen->segment()->titleForSegmentAtIndex(1), "阅读器校验");
  EXPECT_EQ(screen->segment()->selectedSegmentIndex(), 0);
  // Both positions are measured in the SMS way, index 0, which is the starting selection. The loop
  // visits the reader way first and then index 0 again, so the second pass shows that switching
  // back restores the first layout exactly.
  const double tableTop = screen->choiceTable()->frame().top();
  const double nameTop = screen->field(Screen::kNameFieldTag)->mapTo(screen->view(), QPoint()).y();
  for (int way : {1, 0}) {
    SCOPED_TRACE(way);
    screen->chooseIdentifyMode(way);
    const bool reader = way == 1;
    EXPECT_EQ(screen->flagInteger(), way);
    EXPECT_EQ(screen->smsView()->hidden(), reader);
    EXPECT_EQ(screen->readerNumberRow()->hidden(), !reader);
    EXPECT_EQ(screen->button(Screen::kReaderButtonTag)->hidden(), !reader);
    EXPECT_EQ(screen->readerStatusLabel()->hidden(), !reader);
    EXPECT_EQ(screen->readerHintLabel()->hidden(), !reader);
    // In the reader way the choice table sits 65 higher and the name field 5 lower than in the SMS
    // way. In the SMS way both return to where they were measured.
    EXPECT_EQ(screen->choiceTable()->frame().top(), reader ? tableTop - 65 : tableTop);
    EXPECT_EQ(screen->field(Screen::kNameFieldTag)->mapTo(screen->view(), QPoint()).y(),
              reader ? nameTop + 5 : nameTop);
    EXPECT_EQ(screen->currentNumberField()->tag(),
              reader ? Screen::kReaderNumberFieldTag : Screen::kSmsNumberFieldTag);
    // The name and ID come from the card in the reader way; the address is typed.
    EXPECT_EQ(screen->field(Screen::kNameFieldTag)->becomeFirstResponder(), !reader);
    EXPECT_EQ(screen->field(Screen::kIdFieldTag)->becomeFirstResponder(), !reader);
    EXPECT_TRUE(screen->field(Screen::kAddressFieldTag)->becomeFirstResponder());
    // Editing ends before the next way so that the address field does not stay first responder
    // while the layout and responders are checked again.
    screen->view()->endEditing(true);
  }
  // These texts are checked after the loop has returned to the SMS way, where both labels are
  // hidden, so the texts are set whether or not the labels are shown.
  EXPECT_EQ(screen->readerStatusLabel()->text(), "您当前暂无连接蓝牙设备，请打开蓝牙");
  EXPECT_EQ(screen->readerHintLabel()->text(), "获取身份证信息前，请将身份证原件放置在阅读器上");
}

// ---- the number field ----

TEST_F(VixSchoolTest, TheNumberFieldChecksWholeNumbersAndLocksOnPartOfOne) {
  const struct {
    const char *name;
    const char *mode;
    int way;
    const char *typed;
    const char *shown;    // the field's text after
    // Two values have different meanings here. nullptr means no qm0042 request went out at all,
    // while "" means a request went out carrying an empty svcNum, as in the empty-field case.
    const char *checked;  // the number checked; nullptr: none
  } cases[] = {
      {"eleven digits end the editing", "1", 0, "13959100001", "13959100001", "13959100001"},
      {"a twelfth digit cannot be typed", "2", 0, "139591000012", "13959100001", "13959100001"},
      {"the reader way's field too", "2", 1, "13959100001", "13959100001", "13959100001"},
      {"seven digits lock the form", "2", 0, "1395910", "1395910", nullptr},
      {"an empty field still checks", "1", 0, "", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen(QString::fromLatin1(c.mode));
    ASSERT_NE(screen, nullptr);
    screen->chooseIdentifyMode(c.way);
    // The request count is taken before typing so that mid(before) keeps only the checks this case
    // caused.
    const int before = static_cast<int>(bodiesOf("qm0042").size());
    typeNumber(screen, QString::fromLatin1(c.typed));
    TextField *number = screen->currentNumberField();
    EXPECT_EQ(number->text(), QString::fromLatin1(c.shown));
    EXPECT_FALSE(number->isEditing());
    const QList<QVariantMap> checks = bodiesOf("qm0042").mid(before);
    if (c.checked != nullptr) {
      ASSERT_EQ(checks.size(), 1);
      EXPECT_EQ(checks.first().value("svcNum"), QString::fromLatin1(c.checked));
      // methodType "1" marks this check made while typing. The owner check before an order uses
      // "4" with the ID number.
      EXPECT_EQ(checks.first().value("methodType"), "1");
      EXPECT_TRUE(screen->isEditAble());
      EXPECT_TRUE(alertsShown().isEmpty());
    } else {
      EXPECT_TRUE(checks.isEmpty());
      // A partial number raises the "complete number" alert instead of a check, clears isEditAble,
      // and locks every other field and the choice table.
      EXPECT_EQ(alertsShown(), QStringList{"提示|请输入完整手机号"});
      EXPECT_FALSE(screen->isEditAble());
      for (int tag : {Screen::kSmsCodeFieldTag, Screen::kNameFieldTag, Screen::kIdFieldTag,
                      Screen::kAddressFieldTag, Screen::kContactFieldTag})
        EXPECT_FALSE(screen->field(tag)->userInteractionEnabled()) << tag;
      EXPECT_FALSE(screen->choiceTable()->userInteractionEnabled());
      // Any field about to be edited unlocks the form.
      dropAlerts();
      EXPECT_TRUE(number->becomeFirstResponder());
      EXPECT_TRUE(screen->isEditAble());
      EXPECT_TRUE(screen->field(Screen::kNameFieldTag)->userInteractionEnabled());
      EXPECT_TRUE(screen->choiceTable()->userInteractionEnabled());
    }
    // Closing the screen ends the editing, which checks the number again.
    closePages();
    // Closing the screen ends editing, and that re-check can raise an alert again for a partial
    // number. Dropping alerts keeps the next case's alertsShown() limited to that case.
    dropAlerts();
  }
}

// The qm0042 answer decides the city row and the product values. The first number gets a shown
// city, a city row that ignores taps and all five values. The second gets codes but no city text,
// a tappable row and no skuId. An unknown number sets none of them. In every case the answer
// itself is kept in iPhoneNumDic.
TEST_F(VixSchoolTest, TheNumberCheckFixesTheCityAndTheProduct) {
  const QVariant unset;
  const struct {
    QString number;
    QString cityShown;
    bool cityTakesTaps;
    QVariant cityCode, resAreaCode, pkgId, productId, skuId;
  } cases[] = {
      {kFuzhouNumber, "福州市", false, "350100", "0591", "P4G58", "30671", "SKU059101"},
      {kXiamenNumber, "", true, "350200", "0592", "P4G98", "30670", unset},
      {"13900000000", "", true, unset, unset, unset, unset, unset},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    Screen *screen = openScreen("1");
    ASSERT_NE(screen, nullptr);
    typeNumber(screen, c.number);
    EXPECT_EQ(screen->choiceField(Screen::kCityRow)->text(), c.cityShown);
    EXPECT_EQ(screen->choiceRowButton(Screen::kCityRow)->userInteractionEnabled(), c.cityTakesTaps);
    EXPECT_EQ(screen->cityCode(), c.cityCode);
    EXPECT_EQ(screen->resAreaCode(), c.resAreaCode);
    EXPECT_EQ(screen->pkgId(), c.pkgId);
    EXPECT_EQ(screen->myProductId(), c.productId);
    EXPECT_EQ(screen->skuID(), c.skuId);
    EXPECT_FALSE(screen->iPhoneNumDic().isEmpty());
    closePages();
  }
}

// Only the first productId sticks. After the second number resolves, myProductId stays 30670
// rather than the first number's 30671, while skuID does take the new SKU059101. The field is
// emptied first so the second number is not appended to the first.
TEST_F(VixSchoolTest, TheFirstProductIdStaysWhileTheNumberChanges) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kXiamenNumber);
  EXPECT_EQ(screen->myProductId(), "30670");
  screen->currentNumberField()->setText(QString());
  typeNumber(screen, kFuzhouNumber);
  EXPECT_EQ(screen->myProductId(), "30670");
  EXPECT_EQ(screen->skuID(), "SKU059101");
}

// A single backspace on a complete number is enough. All three rows empty, every derived value
// becomes invalid, and selectDic and codeMSM empty too, so neither a package nor a confirmed SMS
// code outlives the number.
TEST_F(VixSchoolTest, ANewNumberEmptiesTheRowsAndForgetsWhatTheyShowed) {
  Screen *screen = streetChosen();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->choiceField(Screen::kPackageRow)->text().isEmpty());
  ASSERT_TRUE(screen->rhPackegeCode().isValid());
  TextField *number = screen->currentNumberField();
  number->becomeFirstResponder();
  QTest::keyClick(static_cast<QWidget *>(number->lineEdit()), Qt::Key_Backspace);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(screen->choiceField(row)->text().isEmpty()) << row;
  for (const QVariant &value : {screen->cityCode(), screen->resAreaCode(), screen->addrCode(),
                                screen->addressString(), screen->choosetablepkgId(), screen->rhPackegeCode(),
                                screen->taoCanDic(), screen->pkgId()})
    EXPECT_FALSE(value.isValid());
  EXPECT_TRUE(screen->selectDic().isEmpty());
  EXPECT_TRUE(screen->codeMSM().isEmpty());
}

// ---- the choice rows ----

TEST_F(VixSchoolTest, ChoiceRowsWaitForAWholeNumber) {
  // Without a whole number, tapping any row only shows the "complete number first" alert. It
  // pushes no list and sends nothing.
  for (const char *mode : {"1", "(null)"}) {
    SCOPED_TRACE(mode);
    Screen *screen = openScreen(QString::fromLatin1(mode));
    ASSERT_NE(screen, nullptr);
    for (int row = 0; row < 3; ++row) {
      const int before = sent();
      screen->tableView_didSelectRowAtIndexPath(row);
      EXPECT_EQ(alertsShown(), QStringList{"提示|请先输入完整手机号码"}) << row;
      EXPECT_EQ(nav->topViewController(), screen);
      EXPECT_EQ(sent(), before);
      dropAlerts();
    }
    // Mode "1" stops here. Only the "(null)" form, which has no number field, goes on to the order
    // button.
    if (QString::fromLatin1(mode) != QLatin1String("(null)")) {
      closePages();
      continue;
    }
    // Nothing can be ordered without a number field.
    const int before = sent();
    screen->sureOrderEven(Screen::kOrderButtonTag);
    EXPECT_TRUE(alertsShown().isEmpty());
    EXPECT_EQ(sent(), before);
    closePages();
  }
}

// In the first case the second number gave a cityCode but left the city text empty, and the search
// still refuses, because it depends on the shown city. The other cases first pick list row 0,
// which replaces the codes with 350100 and 0591. The search then needs two characters: one is
// refused and two are sent.
TEST_F(VixSchoolTest, TheStreetSearchNeedsACityAndTwoCharacters) {
  const struct {
    const char *name;
    bool chooseCity;
    const char *typed;
    const char *overlay;  // nullptr: the search goes out
  } cases[] = {
      {"no city shown, though the number gave a city code", false, "五四路", "请先选择地市"},
      {"one character", true, "五", "请输入至少两个字符"},
      {"two characters", true, "五四", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Screen *screen = openScreen("1");
    ASSERT_NE(screen, nullptr);
    typeNumber(screen, kXiamenNumber);
    ASSERT_TRUE(screen->cityCode().isValid());
    if (c.chooseCity) {
      screen->tableView_didSelectRowAtIndexPath(Screen::kCityRow);
      pick(0);
      ASSERT_EQ(screen->choiceField(Screen::kCityRow)->text(), "福州市");
      EXPECT_EQ(screen->cityCode(), "350100");
      EXPECT_EQ(screen->resAreaCode(), "0591");
    }
    const int before = static_cast<int>(bodiesOf("qm0029").size());
    searchStreet(screen, QString::fromUtf8(c.typed));
    if (c.overlay != nullptr) {
      // Refusals appear as overlay text, not as an alert, and no qm0029 request goes out.
      EXPECT_EQ(overlayTexts(), QStringList{QString::fromUtf8(c.overlay)});
      EXPECT_EQ(bodiesOf("qm0029").size(), before);
    } else {
      ASSERT_TRUE(waitForAnswers(sent()));
      ASSERT_EQ(bodiesOf("qm0029").size(), before + 1);
      const QVariantMap body = bodiesOf("qm0029").last();
      EXPECT_EQ(body.value("addrInfo"), "五四");
      // The city is sent by the name the row shows, not by its code. maxRows and vixRhflag are
      // fixed values.
      EXPECT_EQ(body.value("city"), "福州市");
      EXPECT_EQ(body.value("maxRows"), "10");
      EXPECT_EQ(body.value("vixRhflag"), "vixRh");
      EXPECT_NE(openList(), nullptr);
    }
    closePages();
  }
}

// A reply with no addrs member and one whose addrs is JSON null are both treated as no result.
// Each gives the "no address found" alert and leaves the form on top.
TEST_F(VixSchoolTest, AStreetSearchWithoutResultsOpensNoList) {
  for (const QVariantMap &body : {QVariantMap{}, QVariantMap{{"addrs", jsonNull()}}}) {
    server.setOverride("qm0029", answer("0000", "ok", body));
    Screen *screen = openScreen("1");
    ASSERT_NE(screen, nullptr);
    typeNumber(screen, kFuzhouNumber);
    const int before = sent();
    searchStreet(screen, "五四路");
    ASSERT_TRUE(settle(before));
    EXPECT_EQ(alertsShown(), QStringList{"提示|暂无查询到您输入的地址"});
    EXPECT_EQ(nav->topViewController(), screen);
    dropAlerts();
    closePages();
  }
}

// streetChosen() picks the first street that has packages. The chain then runs like this. The
// street's areaCode goes out as addrId in qm0035, and the first package is chosen without a list.
// Its packCode goes into qm0046 beside the number's pkgId P4G58, and rhPackegeCode becomes "RH" +
// packCode + "P4G58". For example, packCode "B1" gives "RHB1P4G58".
TEST_F(VixSchoolTest, AStreetPickTakesItsFirstPackageAndItsConvergedCode) {
  Screen *screen = streetChosen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(nav->topViewController(), screen);
  const QVariantMap street = screen->jiedaoData().at(firstStreetWithPackages(screen->jiedaoData())).toMap();
  EXPECT_EQ(screen->choiceField(Screen::kStreetRow)->text(), street.value("areaName"));
  EXPECT_EQ(screen->addressString(), street.value("areaName"));
  EXPECT_EQ(screen->addrCode(), street.value("areaCode"));
  const QVariantMap asked = bodiesOf("qm0035").last();
  EXPECT_EQ(asked.value("addrId"), street.value("areaCode"));
  EXPECT_EQ(asked.value("cityCode"), "350100");
  EXPECT_EQ(asked.value("version"), "7");
  EXPECT_EQ(asked.value("moduleId"), "1018");
  EXPECT_EQ(asked.value("vixRhflag"), "vixRh");
  const QVariantMap first = screen->packages().first().toMap();
  EXPECT_EQ(screen->choiceField(Screen::kPackageRow)->text(), first.value("packDesc"));
  EXPECT_EQ(screen->choosetablepkgId(), first.value("tablepkgId"));
  EXPECT_EQ(screen->selectDic(), (QVariantMap{{"packCode", first.value("packCode")}}));
  // An automatic choice does not push the package list.
  EXPECT_FALSE(screen->isAutoShow());
  const QVariantMap converged = bodiesOf("qm0046").last();
  EXPECT_EQ(converged.value("netEssPkgId"), first.value("packCode"));
  EXPECT_EQ(converged.value("net_type"), "4G");
  EXPECT_EQ(converged.value("phoneEssPkgId"), "P4G58");
  EXPECT_EQ(converged.value("vixRhflag"), "vixRh");
  EXPECT_EQ(converged.value("userType"), "2");
  EXPECT_EQ(converged.value("tablepkgId"), first.value("tablepkgId"));
  EXPECT_EQ(screen->rhPackegeCode(), QStringLiteral("RH%1P4G58").arg(first.value("packCode").toString()));
}

// The list turns each package into a row with exactly these four keys, with packDesc shown as
// areaName. Picking row 1 stores that whole row map as selectDic, whereas the automatic choice
// stored only packCode. It then asks qm0046 again with the new packCode.
TEST_F(VixSchoolTest, ThePackageRowListsThePackagesAndAsksForTheChosenOnesCode) {
  Screen *screen = streetChosen();
  ASSERT_NE(screen, nullptr);
  const int before = sent();
  screen->tableView_didSelectRowAtIndexPath(Screen::kPackageRow);
  ASSERT_TRUE(settle(before));
  SchoolViewTable *list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->areArr().size(), 2);
  const QVariantMap second = list->areArr().at(1).toMap();
  EXPECT_EQ(second.keys(), (QStringList{"areaName", "packCode", "packCost", "tablepkgId"}));
  EXPECT_EQ(second.value("areaName"), screen->packages().at(1).toMap().value("packDesc"));
  pick(1);
  ASSERT_TRUE(settle(before, 2));
  EXPECT_EQ(screen->choiceField(Screen::kPackageRow)->text(), second.value("areaName"));
  EXPECT_EQ(screen->selectDic(), second);
  EXPECT_EQ(screen->choosetablepkgId(), second.value("tablepkgId"));
  EXPECT_EQ(bodiesOf("qm0046").last().value("netEssPkgId"), second.value("packCode"));
  EXPECT_EQ(screen->rhPackegeCode(), QStringLiteral("RH%1P4G58").arg(second.value("packCode").toString()));
}

// Picking a city again clears the street, the package and their codes. The package row then
// refuses with the "street first" alert and sends nothing, which shows the old addrCode is really
// gone and not just its text.
TEST_F(VixSchoolTest, AnotherCityForgetsTheStreetAndThePackage) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kXiamenNumber);
  ASSERT_NO_FATAL_FAILURE(chooseStreet(screen, "中山路", 1));
  ASSERT_FALSE(screen->choiceField(Screen::kPackageRow)->text().isEmpty());
  screen->tableView_didSelectRowAtIndexPath(Screen::kCityRow);
  pick(0);
  EXPECT_EQ(screen->choiceField(Screen::kCityRow)->text(), "福州市");
  EXPECT_TRUE(screen->choiceField(Screen::kStreetRow)->text().isEmpty());
  EXPECT_TRUE(screen->choiceField(Screen::kPackageRow)->text().isEmpty());
  EXPECT_FALSE(screen->addrCode().isValid());
  EXPECT_FALSE(screen->rhPackegeCode().isValid());
  EXPECT_TRUE(screen->selectDic().isEmpty());
  // The earlier street is no longer asked about.
  const int before = sent();
  screen->tableView_didSelectRowAtIndexPath(Screen::kPackageRow);
  EXPECT_EQ(alertsShown(), QStringList{"提示|请先输入小区/街道名称"});
  EXPECT_EQ(sent(), before);
}

// Tapping the street row itself opens nothing and sends nothing. It keeps the street text but
// clears the package choice and the converged code.
TEST_F(VixSchoolTest, ATapBesideTheStreetFieldEmptiesThePackageRow) {
  Screen *screen = streetChosen();
  ASSERT_NE(screen, nullptr);
  const int before = sent();
  screen->tableView_didSelectRowAtIndexPath(Screen::kStreetRow);
  EXPECT_TRUE(screen->choiceField(Screen::kPackageRow)->text().isEmpty());
  EXPECT_FALSE(screen->choiceField(Screen::kStreetRow)->text().isEmpty());
  EXPECT_TRUE(screen->selectDic().isEmpty());
  EXPECT_FALSE(screen->rhPackegeCode().isValid());
  EXPECT_EQ(sent(), before);
}

// With an empty broadBandPkg list no package is chosen, so the package row stays empty and qm0046
// is never asked.
TEST_F(VixSchoolTest, NoPackageAtTheStreetLeavesThePackageRowEmpty) {
  server.setOverride("qm0035",
                     answer("0000", "ok", {{"broadbandPackage", QVariantMap{{"broadBandPkg", QVariantList{}}}}}));
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kFuzhouNumber);
  const int before = sent();
  searchStreet(screen, "五四路");
  ASSERT_TRUE(settle(before));
  pick(0);
  ASSERT_TRUE(settle(before, 2));
  EXPECT_TRUE(waitForLastSends());
  EXPECT_TRUE(screen->choiceField(Screen::kPackageRow)->text().isEmpty());
  EXPECT_TRUE(bodiesOf("qm0046").isEmpty());
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_FALSE(screen->isAutoShow());
}

// For this number the qm0046 answer is a refusal. Its message is shown as an alert and
// rhPackegeCode stays unset.
TEST_F(VixSchoolTest, ARefusedConvergedCodeShowsWhyAndKeepsNone) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kTwoGNumber);
  ASSERT_NO_FATAL_FAILURE(chooseStreet(screen, "田安路"));
  EXPECT_EQ(alertsShown(), QStringList{"提示|该号码套餐不能办理融合宽带"});
  EXPECT_FALSE(screen->rhPackegeCode().isValid());
}

// The city list shares areaData with the form, and its rows are 60 high. Going back without a pick
// leaves the city text empty, but the cityCode from the number check (350200) stays.
TEST_F(VixSchoolTest, TheListScreenShowsWrappedRowsAndReturnsWithoutAChoice) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  typeNumber(screen, kXiamenNumber);
  screen->tableView_didSelectRowAtIndexPath(Screen::kCityRow);
  SchoolViewTable *list = openList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(titleOf(list->titleBar()), "Vix校园办理");
  EXPECT_EQ(list->areArr(), screen->areaData());
  EXPECT_EQ(list->tableViewm()->numberOfRowsInSection(0), screen->areaData().size());
  EXPECT_EQ(list->tableViewm()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)).height(), 60);
  list->backAction();
  EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == screen; }));
  EXPECT_TRUE(screen->choiceField(Screen::kCityRow)->text().isEmpty());
  EXPECT_EQ(screen->cityCode(), "350200");
}

}  // namespace

namespace {

// ---- keyboard and remark ----

TEST_F(VixSchoolTest, TheKeyboardLiftsTheScreenOnlyForTheOwnerRowsAndTheRemark) {
  // The number and code fields never lift the view, while the owner rows and the remark lift it by
  // the panel's height. With no panel, lifting rows still set canMove() but the frame does not
  // move. Ending editing always restores the frame.
  Screen *screen = openScreen("2");
  ASSERT_NE(screen, nullptr);
  const QRectF rest = screen->view()->frame();
  const struct {
    int tag;  // 0: the remark
    bool lifts;
  } cases[] = {
      {Screen::kSmsNumberFieldTag, false}, {Screen::kSmsCodeFieldTag, false}, {Screen::kNameFieldTag, true},
      {Screen::kContactFieldTag, true},    {0, true},
  };
  // By the height a keyboard panel covers; on a desktop (no panel) by nothing.
  for (const double panel : {0.0, 216.0}) {
    // Wrapping the keyboard in an optional means the covering panel exists only for the 216 pass
    // and is gone before the late-panel check below.
    std::optional<CoveringKeyboard> keyboard;
    if (panel > 0) keyboard.emplace(panel);
    for (const auto &c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 under %2").arg(c.tag).arg(panel).toStdString());
      Responder *editor = c.tag == 0 ? static_cast<Responder *>(screen->remarkView())
                                     : static_cast<Responder *>(screen->field(c.tag));
      ASSERT_TRUE(editor->becomeFirstResponder());
      EXPECT_EQ(screen->canMove(), c.lifts);
      EXPECT_FALSE(screen->isKeyBoardHide());
      EXPECT_EQ(screen->keyboardHeight(), panel);
      EXPECT_EQ(screen->view()->frame(), c.lifts ? rest.adjusted(0, -panel, 0, 0) : rest);
      screen->view()->endEditing(true);
      EXPECT_TRUE(screen->isKeyBoardHide());
      EXPECT_EQ(screen->view()->frame(), rest);
    }
  }

  // A panel told after editing began lifts the screen then.
  ASSERT_TRUE(screen->field(Screen::kNameFieldTag)->becomeFirstResponder());
  EXPECT_EQ(screen->view()->frame(), rest);
  // `late` lives to the end of the test, so the final endEditing restores the frame while a panel
  // is still present.
  const CoveringKeyboard late(216);
  Keyboard::panelChanged();
  EXPECT_EQ(screen->view()->frame(), rest.adjusted(0, -216, 0, 0));
  screen->view()->endEditing(true);
  EXPECT_EQ(screen->view()->frame(), rest);
}

// Scrolled to its end, the form shows the whole remark above the order bar,
// in either mode and way, on the small and the usual phone.
TEST_F(VixSchoolTest, ScrolledToTheEndTheRemarkShowsAboveTheOrderBarAndTakesATap) {
  const struct {
    const char *mode;
    int way;
  } forms[] = {{"1", 0}, {"2", 0}, {"2", 1}};
  // Both the 320x568 and the 375x667 sizes are used. A new stack is made after each size change,
  // before the forms are opened.
  for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(size);
    makeStack();
    for (const auto &form : forms) {
      SCOPED_TRACE(QStringLiteral("%1x%2 mode %3 way %4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QString::fromLatin1(form.mode))
                       .arg(form.way)
                       .toStdString());
      Screen *screen = openScreen(QString::fromLatin1(form.mode));
      ASSERT_NE(screen, nullptr);
      if (form.way == 1) screen->chooseIdentifyMode(1);
      // Nothing over the form takes the finger.
      dropAlerts();
      ScrollView *scroll = screen->scrollView();
      QWidget *window = &ApplicationWindow::shared();
      const QRectF area(scroll->mapTo(window, QPoint(0, 0)), scroll->size());
      // Dragged up by a finger, three times over the whole form.
      QWindow *handle = window->windowHandle();
      // The drag runs at x 160 from 20 above the scroll area's bottom to 20 below its top, in four
      // moves of 200 ms each with release after 500 ms. Three pulls are made so that even the
      // longest form reaches its end.
      const QPoint from(160, int(area.bottom()) - 20);
      const QPoint to(160, int(area.top()) + 20);
      for (int pull = 0; pull < 3; ++pull) {
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(handle, from + (to - from) * step / 4, 200);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 500);
      }
      EXPECT_EQ(scroll->contentOffset(), scroll->maximumContentOffset());
      TextView *remark = screen->remarkView();
      const QRectF shown(remark->mapTo(window, QPoint(0, 0)), remark->size());
      const QWidget *bar = screen->button(Screen::kOrderButtonTag)->parentWidget();
      const double barTop = bar->mapTo(window, QPoint(0, 0)).y();
      // The scroll area must end at or above the order bar, and the remark must lie wholly inside
      // the area, neither above its top nor below its bottom.
      EXPECT_LE(area.bottom(), barTop);
      EXPECT_GE(shown.top(), area.top());
      EXPECT_LE(shown.bottom(), area.bottom());
      EXPECT_TRUE(remark->isVisible());
      // A tap on it begins editing, the form's own "a tap ends editing" notwithstanding.
      const QPoint centre = shown.center().toPoint();
      // The press after 500 ms and the release 80 ms later make a tap rather than a drag.
      QTest::mousePress(handle, Qt::LeftButton, {}, centre, 500);
      QTest::mouseRelease(handle, Qt::LeftButton, {}, centre, 80);
      EXPECT_TRUE(remark->isEditing());
      EXPECT_EQ(remark->text(), QString());
      remark->resignFirstResponder();
      // Each picture is named by mode, way and width, for example VixSchool-end-2-1-375.
      EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("VixSchool-end-%1-%2-%3")
                                                    .arg(QString::fromLatin1(form.mode))
                                                    .arg(form.way)
                                                    .arg(size.width())));
      closePages();
    }
  }
}

// While empty, the remark shows its hint in #8e8e8e. Starting to edit clears the hint and switches
// to #363636. Return ends editing instead of adding a line. Emptying the text and resigning brings
// the hint and its grey back.
TEST_F(VixSchoolTest, TheRemarkShowsItsGreyHintWhileEmptyAndEndsAtALineBreak) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  TextView *remark = screen->remarkView();
  EXPECT_EQ(remark->text(), "备注(选填)");
  EXPECT_EQ(remark->textColor(), QColor("#8e8e8e"));
  ASSERT_TRUE(remark->becomeFirstResponder());
  EXPECT_TRUE(remark->text().isEmpty());
  EXPECT_EQ(remark->textColor(), QColor("#363636"));
  QTest::keyClicks(remark->editor(), "ok");
  QTest::keyClick(remark->editor(), Qt::Key_Return);
  EXPECT_FALSE(remark->isEditing());
  EXPECT_EQ(remark->text(), "ok");
  remark->becomeFirstResponder();
  remark->setText(QString());
  remark->resignFirstResponder();
  EXPECT_EQ(remark->text(), "备注(选填)");
  EXPECT_EQ(remark->textColor(), QColor("#8e8e8e"));
}

TEST_F(VixSchoolTest, AClosedScreenHearsNoPaymentReturn) {
  Screen *screen = openScreen("1");
  ASSERT_NE(screen, nullptr);
  // QPointer turns null once the screen is deleted, which proves closePages() destroyed it.
  QPointer<Screen> watched(screen);
  closePages();
  ASSERT_TRUE(watched.isNull());
  const SendMark closed = sendMark();
  const int before = sent();
  // The payment-return notification and a keyboard show and hide reach a deleted screen only if it
  // still listens. Sending nothing shows it no longer does.
  NotificationCenter::defaultCenter().postNotificationName_object_userInfo("vixResultNotification");
  Keyboard::show();
  Keyboard::hide();
  EXPECT_TRUE(sentNothingSince(closed));
  EXPECT_EQ(sent(), before);
}

}  // namespace
