/*
 * Builds a bench page with two orange buttons and a yellow photo square under a title bar, and
 * drives the shared reader manager from it. "搜" asks the manager to search and connect, then reads
 * once the connect callback fires; "读" reads straight away. Each callback holds the page only
 * through a QPointer, so a page closed meanwhile is skipped. A record that comes back puts its
 * photo in the square and dismisses the status overlay.
 */
#include "reader/TestBlueToolVC.h"

#include <QImage>
#include <QPointer>

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StatusHUD.h"
#include "reader/CardReaderManager.h"
#include "tools/TitleBar.h"

namespace {
constexpr double kSquare = 100;
}  // namespace

TestBlueToolVC::TestBlueToolVC(QObject *parent) : PushedScreen(parent) {}

void TestBlueToolVC::loadView() {
  setView(newScreenRoot());
  View *root = view();
  root->setBackgroundColor(Qt::white);
  titleBar_ = addTitleBar(root, this, QStringLiteral("测试蓝牙"), true, false, 0);
  searchButton_ = newOrangeButton(QStringLiteral("搜"), 200);
  searchButton_->addTarget(Button::Event::TouchUpInside, [this] { seach(); }, this);
  readButton_ = newOrangeButton(QStringLiteral("读"), 320);
  readButton_->addTarget(Button::Event::TouchUpInside, [this] { read(); }, this);
  iv_ = new ImageView(QRectF(120, 150, kSquare, kSquare));
  iv_->setBackgroundColor(Qt::yellow);
  root->addSubview(iv_);
}

// Each button is a 100-point square at the left edge. Buttons at y 200 and 320 leave a 20-point
// gap, and the photo square at x 120 sits beside them.
Button *TestBlueToolVC::newOrangeButton(const QString &title, double y) {
  auto *button = new Button(QRectF(0, y, kSquare, kSquare));
  button->setTitle(title);
  button->setBackgroundColor(QColor(255, 128, 0));
  view()->addSubview(button);
  return button;
}

void TestBlueToolVC::viewWillAppear(bool animated) {
  PushedScreen::viewWillAppear(animated);
  StatusHUD::showWithStatus(QStringLiteral("正在初始化设备"));
}

void TestBlueToolVC::viewDidAppear(bool animated) {
  PushedScreen::viewDidAppear(animated);
  // The returned manager is not kept. The call only reaches it before the success text replaces
  // the initialising one.
  CardReaderManager::shareTool();
  StatusHUD::showSuccessWithStatus(QStringLiteral("初始化完毕"));
}

void TestBlueToolVC::seach() {
  // The manager keeps the block past this page: it must not reach a closed one.
  // It hands the result over once the driver is free, so the read can start.
  const QPointer<TestBlueToolVC> page(this);
  // The device-list and chosen-device callbacks do nothing here. The last callback ignores the
  // outcome, so a read follows even a failed connection.
  CardReaderManager::shareTool().searchBlueTool_ChooseBlueToolBlock_ConnectResult(
      [](const QVariantList &) {}, [](const QVariantMap &) {},
      [page](bool) {
        if (page) page->read();
      });
}

void TestBlueToolVC::read() {
  const QPointer<TestBlueToolVC> page(this);
  CardReaderManager::shareTool().getCertInfo_isShowImage(
      [page](const QVariantMap &record) {
        if (page) page->showRecord(record);
      },
      true);
}

void TestBlueToolVC::showRecord(const QVariantMap &record) {
  // The holder's name, number and address stay out of the log.
  Log::info(QStringLiteral("测试蓝牙: an ID card record came (%1 fields)").arg(record.size()));
  const QVariantMap device = CardReaderManager::shareTool().getUsingBlueToolDic();
  Log::info(QStringLiteral("当前的蓝牙设备 %1")
                .arg(Log::serverText(device.value(QStringLiteral("name")).toString())));
  // An empty or undecodable imageData gives a null image, so the square keeps its previous photo
  // or its yellow.
  const QImage photo = QImage::fromData(record.value(QStringLiteral("imageData")).toByteArray());
  if (!photo.isNull()) iv_->setImage(Image(photo, 1));
  StatusHUD::dismiss();
}
