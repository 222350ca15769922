/*
 * Builds the home page's module list and keeps it in step with the server. The constructor lays
 * out a scroll view with a pull-down header and a placeholder picture. sendMainUIRequest clears
 * the module views, makes this view the shared dispatcher's target and asks for the main page. The
 * reply arrives in requestDidFinished or requestFailed. Those stack fresh module views from the
 * reply's "datas", or raise an error alert whose retry button asks again, and then end the refresh
 * header.
 */
#include "shell/MainView.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/MainPageMessage.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewModelsInit.h"
#include "tools/ComponentsFactory.h"

MainView::MainView(const QRectF &frame, View *parent) : View(frame, parent) { layoutMainView(); }

MainView::~MainView() = default;

// The index is the module type, so type 0 is 100 high and type 7 is 195. Type 8, and anything
// outside 0 to 7, gets nothing, so initHomeData never builds such a module.
std::optional<double> MainView::heightForType(qint64 type) {
  static constexpr double kHeights[] = {100, 149, 54, 175, 297, 239, 74, 195};
  if (type < 0 || type >= static_cast<qint64>(std::size(kHeights))) return std::nullopt;
  return kHeights[type];
}

void MainView::layoutMainView() {
  const double width = frame().width();
  const double height = frame().height();
  allScrollView_ = new ScrollView(QRectF(0, 0, width, height));
  allScrollView_->setTag(kScrollViewTag);
  allScrollView_->setShowsVerticalScrollIndicator(false);
  allScrollView_->setBackgroundColor(Qt::white);
  // Taller than the list, so that it can be pulled down while still empty.
  allScrollView_->setContentSize(QSizeF(width, height + 40));
  // A pull-down runs the same request as the error alert's retry.
  RefreshHeader::attach(allScrollView_, this, [this] { sendMainUIRequest(); });
  addSubview(allScrollView_);

  // Stays for the list's whole life; module views cover it.
  auto *placeholder = new ImageView(Image::named(QStringLiteral("has_no_content")));
  placeholder->setCenter(QPointF(width / 2, height / 2));
  allScrollView_->addSubview(placeholder);
}

void MainView::sendMainUIRequest() {
  // Only direct children that are module views are removed; the placeholder and the refresh header
  // stay.
  const QList<MainViewModelsInit *> modules =
      allScrollView_->contentView()->findChildren<MainViewModelsInit *>(Qt::FindDirectChildrenOnly);
  for (MainViewModelsInit *module : modules) module->removeFromSuperview();
  bussineDataService &service = bussineDataService::sharedDataService();
  // The dispatcher is shared, so this view is made its target just before the request whose reply
  // the two callbacks below read.
  service.setTarget(this);
  service.mainPage({});
}

void MainView::hideProgress() {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
}

void MainView::requestDidFinished(const QVariantMap &result) {
  hideProgress();
  // Replies to other requests on the shared dispatcher are ignored here, and they leave the
  // refresh header running.
  if (result.value(QStringLiteral("bussineCode")).toString() != MainPageMessage::getBizCode()) return;
  if (result.value(QStringLiteral("errorCode")).toString() == QLatin1String("0000")) {
    mainPageDataProcess();
  } else {
    // Only this alert offers "重试", which alertView_clickedButtonAtIndex turns into a new request.
    showErrorAlert(result, QStringLiteral("重试"));
  }
  cancelTimeOut();
}

void MainView::requestFailed(const QVariantMap &result) {
  hideProgress();
  if (result.value(QStringLiteral("bussineCode")).toString() == MainPageMessage::getBizCode()) {
    // "确定" is not "重试", so this alert's buttons only close it.
    showErrorAlert(result, QStringLiteral("确定"));
  }
  cancelTimeOut();
}

void MainView::mainPageDataProcess() {
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  const QVariantMap info = ReplyValues::isMap(body) ? body.toMap() : QVariantMap();
  const QVariant datas = info.value(QStringLiteral("datas"));
  // A JSON null returns before the content size changes, so the emptied list keeps its pullable
  // height. Any other value, even an empty list, goes on to reset the height.
  if (ReplyValues::isJsonNull(datas)) return;
  // Absent, or anything but a list, stacks nothing.
  initHomeData(ReplyValues::isList(datas) ? datas.toList() : QVariantList());
}

void MainView::initHomeData(const QVariantList &modules) {
  const double width = frame().width();
  // For example, entries of types 0, 1, 9 and 3 give views at y 0, 100 and 249. Type 9 leaves no
  // gap, and the content height becomes 424.
  float y = 0;
  for (const QVariant &entry : modules) {
    // An entry that is not a module dictionary has no type to read.
    if (entry.typeId() != QMetaType::QVariantMap) continue;
    const QVariantMap module = entry.toMap();
    const std::optional<double> height = heightForType(MainViewModelsInit::moduleType(module));
    if (!height) continue;
    allScrollView_->addSubview(new MainViewModelsInit(QRectF(0, y, width, *height), module));
    y += static_cast<float>(*height);
  }
  // The content height is exactly the sum of the stacked heights, so with no module it becomes 0.
  allScrollView_->setContentSize(QSizeF(width, y));
}

void MainView::showErrorAlert(const QVariantMap &result, const QString &otherButtonTitle) {
  const QString text = result.value(QStringLiteral("MSG")).toString();
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("错误提示"), text.isEmpty() ? QStringLiteral("获取数据失败!") : text, this,
      kErrorAlertTag, QStringLiteral("取消"), {otherButtonTitle});
}

void MainView::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kErrorAlertTag) return;
  // The button is matched by its title, so only the alert made for a failed server answer, not for
  // a failed request, asks again.
  if (alert.buttonTitleAtIndex(buttonIndex) == QStringLiteral("重试")) sendMainUIRequest();
}

void MainView::showSimpleAlertView(const QString &text) {
  ComponentsFactory::showSimpleAlertView(text, ComponentsFactory::NoticeButton::Cancel);
}

void MainView::cancelTimeOut() {
  // The scroll view is looked up by its tag. Nothing happens when it or its refresh header is not
  // found.
  auto *scrollView = qobject_cast<ScrollView *>(viewWithTag(kScrollViewTag));
  if (scrollView == nullptr) return;
  if (auto *header = scrollView->findChild<RefreshHeader *>()) header->endRefreshing();
}
