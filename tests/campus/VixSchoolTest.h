#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "campus/CampusScreens.h"
#include "campus/SchoolViewTable.h"
#include "campus/VixSchoolViewController.h"
#include "devserver/ChooserReplies.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/support/AlertSummaries.h"
#include "tools/TitleBar.h"
#include "tests/support/shell/ScreenStackTest.h"

// The campus order screen on a stack, talking to the stand-in server, with
// its reader driver over a simulated reader whose handshake table the
// configuration names.
class VixSchoolTest : public ScreenStackTest {
 protected:
  // Campus customers of the stand-in.
  static inline const QString kFuzhouNumber = QStringLiteral("13959100001");   // "localname" 福州市
  static inline const QString kXiamenNumber = QStringLiteral("13959200002");   // no "localname", ids null
  static inline const QString kTwoGNumber = QStringLiteral("13959500003");     // no converged package
  static inline const QString kFuzhouId = QStringLiteral("110101198506150019");  // the simulated card's
  static inline const QString kSmsCode = QStringLiteral("246810");

  void SetUp() override {
    registerCampusScreens();
    ASSERT_NO_FATAL_FAILURE(ScreenStackTest::SetUp());
    reader = std::make_shared<SimulatedReader>();
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
  }
  void TearDown() override {
    closePages();
    Clock::setAutoAdvance(false);
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    ScreenStackTest::TearDown();
  }

  // Pushed as the tools tab pushes it, once the city list has come.
  VixSchoolViewController *openScreen(const QString &mode, QList<std::shared_ptr<SimulatedReader>> readers = {}) {
    auto central = std::make_unique<SimulatedBleCentral>();
    if (readers.isEmpty()) readers << reader;
    for (const auto &each : readers) central->addPeripheral(each);
    auto *screen = new VixSchoolViewController(std::move(central));
    screen->setIsCG(mode);
    const int before = sent();
    nav->pushViewController(screen, false);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(before + 1));
    return screen;
  }

  int sent() const { return static_cast<int>(server.requests().size()); }
  // Waits for the requests sent since `before` (at least `count`) and their answers.
  bool settle(int before, int count = 1) { return waitForAnswers(before + count); }

  // Types into the field as the agent does, key by key.
  static void typeInto(TextField *field, const QString &text) {
    ASSERT_NE(field, nullptr);
    field->becomeFirstResponder();
    // Key by key with the character as the key's text: Chinese too.
    for (const QChar c : text) {
      QTest::sendKeyEvent(QTest::Press, static_cast<QWidget *>(field->lineEdit()), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, static_cast<QWidget *>(field->lineEdit()), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
  }
  // Types a number; eleven digits end the editing and send the check.
  void typeNumber(VixSchoolViewController *screen, const QString &number) {
    const int before = sent();
    typeInto(screen->currentNumberField(), number);
    if (screen->currentNumberField()->isEditing()) screen->currentNumberField()->resignFirstResponder();
    if (number.size() >= 11 || number.isEmpty()) {
      EXPECT_TRUE(settle(before));
    }
  }

  // The bodies the server got for a business code, oldest first.
  QList<QVariantMap> bodiesOf(const QString &bizCode) const {
    QList<QVariantMap> found;
    for (const devserver::RecordedRequest &request : server.requests()) {
      if (request.bizCode == bizCode) found << request.envelope.value(QStringLiteral("body")).toMap();
    }
    return found;
  }

  // The alerts showing, oldest first, as "title|message".
  static QStringList alertsShown() {
    QStringList shown;
    for (const QString &summary : visibleAlertSummaries()) shown << summary.section('|', 1, 2);
    return shown;
  }
  static QString titleOf(TitleBar *bar) {
    auto *label = qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag));
    return label == nullptr ? QString() : label->text();
  }
  static void dropAlerts() { qDeleteAll(AlertView::visibleAlerts()); }

  // The list screen on top, once it has come.
  SchoolViewTable *openList() const {
    SchoolViewTable *list = nullptr;
    (void)QTest::qWaitFor([&] {
      list = qobject_cast<SchoolViewTable *>(nav->topViewController());
      return list != nullptr && list->view()->isVisible();
    });
    return list;
  }
  // Picks a row of the list on top.
  void pick(int row) {
    SchoolViewTable *list = openList();
    ASSERT_NE(list, nullptr);
    list->tableView_didSelectRowAtIndexPath(*list->tableViewm(), IndexPath::indexPathForRow_inSection(row, 0));
  }

  // Mode "1" with the 福州 customer's number, city, street and first package.
  VixSchoolViewController *streetChosen() {
    VixSchoolViewController *screen = openScreen(QStringLiteral("1"));
    if (screen == nullptr) return nullptr;
    typeNumber(screen, kFuzhouNumber);
    chooseStreet(screen);
    return HasFatalFailure() ? nullptr : screen;
  }

  // Types into the street field and leaves it, which searches.
  static void searchStreet(VixSchoolViewController *screen, const QString &typed) {
    typeInto(screen->choiceField(VixSchoolViewController::kStreetRow), typed);
    screen->choiceField(VixSchoolViewController::kStreetRow)->resignFirstResponder();
  }

  // Chooses the city from the list (when the number left the row open),
  // searches the street by the typed text and takes the first one, whose
  // first package the screen takes by itself.
  void chooseStreet(VixSchoolViewController *screen, const QString &typed = QStringLiteral("五四路"),
                    int cityRow = 0) {
    if (screen->choiceField(VixSchoolViewController::kCityRow)->text().isEmpty()) {
      screen->tableView_didSelectRowAtIndexPath(VixSchoolViewController::kCityRow);
      pick(cityRow);
    }
    const int before = sent();
    searchStreet(screen, typed);
    ASSERT_TRUE(settle(before));
    const int listed = sent();
    pick(firstStreetWithPackages(screen->jiedaoData()));
    // The package list and the converged code.
    ASSERT_TRUE(settle(listed, 2));
  }

  // The first street of the list at which the stand-in offers packages.
  static int firstStreetWithPackages(const QVariantList &streets) {
    const devserver::ChooserReplies offers([](const QString &) { return std::nullopt; });
    for (int row = 0; row < streets.size(); ++row) {
      const auto reply = offers.answer(
          QStringLiteral("qm0035"), {{QStringLiteral("addrId"), streets.at(row).toMap().value("areaCode")}});
      if (reply && !reply->body.toObject()
                        .value(QStringLiteral("broadbandPackage"))
                        .toObject()
                        .value(QStringLiteral("broadBandPkg"))
                        .toArray()
                        .isEmpty())
        return row;
    }
    return 0;
  }

  std::shared_ptr<SimulatedReader> reader;
};
