#include "platform/ui/SharePlatformPanel.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShareSheetPresenter.h"

namespace {
const QColor kPlatformPanelBackdropColor(0, 0, 0, 102);
const QColor kPlatformPanelTitleColor(0x33, 0x33, 0x33);
const QColor kPlatformPanelTextColor(0x66, 0x66, 0x66);
constexpr double kPlatformPanelMargin = 15;
constexpr double kPlatformPanelTitleHeight = 44;

QPointer<SharePlatformPanel> &shownPlatformPanel() {
  static QPointer<SharePlatformPanel> panel;
  return panel;
}
}  // namespace

SharePlatformPanel::SharePlatformPanel(const ShareServiceStandIn::OnePlatformShare &share,
                                       ShareServiceStandIn::OnePlatformAnswer answer)
    : View(QRectF(ApplicationWindow::keyWindow().rect()), &ApplicationWindow::keyWindow()),
      answer_(std::move(answer)),
      panel_(new View(this)),
      titleLabel_(new Label(panel_)),
      textLabel_(new Label(panel_)) {
  setHidden(true);
  setBackgroundColor(kPlatformPanelBackdropColor);
  const QRectF screen = bounds();
  panel_->setBackgroundColor(Qt::white);
  panel_->setCornerRadius(8);
  panel_->setFrame(QRectF((screen.width() - kPanelWidth) / 2, (screen.height() - kPanelHeight) / 2,
                          kPanelWidth, kPanelHeight));

  const double innerWidth = kPanelWidth - 2 * kPlatformPanelMargin;
  titleLabel_->setFrame(QRectF(kPlatformPanelMargin, 0, innerWidth, kPlatformPanelTitleHeight));
  titleLabel_->setText(QStringLiteral("分享到%1").arg(ShareSheetPresenter::platformTitle(share.shareType)));
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextColor(kPlatformPanelTitleColor);
  titleLabel_->setTextAlignment(Qt::AlignCenter);

  const double buttonTop = kPanelHeight - kPlatformPanelMargin - kButtonHeight;
  textLabel_->setFrame(QRectF(kPlatformPanelMargin, kPlatformPanelTitleHeight, innerWidth,
                              buttonTop - kPlatformPanelTitleHeight - 8));
  textLabel_->setText(share.content.title.isEmpty() ? share.content.content : share.content.title);
  textLabel_->setFont(Font::systemFont(14));
  textLabel_->setTextColor(kPlatformPanelTextColor);
  textLabel_->setTextAlignment(Qt::AlignCenter);
  textLabel_->setNumberOfLines(3);

  cancelButton_ = addButton(QStringLiteral("取消"), 0, kShareStateCancel);
  ButtonLooks::apply(*cancelButton_, ButtonLooks::Look::Cancel);
  failureButton_ = addButton(QStringLiteral("分享失败"), 1, kShareStateFail);
  ButtonLooks::apply(*failureButton_, ButtonLooks::Look::Danger);
  successButton_ = addButton(QStringLiteral("分享成功"), 2, kShareStateSuccess);
  ButtonLooks::apply(*successButton_, ButtonLooks::Look::Success);
}

SharePlatformPanel::~SharePlatformPanel() = default;

Button *SharePlatformPanel::addButton(const QString &title, int index, int state) {
  constexpr double kGap = 8;
  const double width = (kPanelWidth - 2 * kPlatformPanelMargin - 2 * kGap) / 3;
  auto *button = new Button(QRectF(kPlatformPanelMargin + index * (width + kGap),
                                   kPanelHeight - kPlatformPanelMargin - kButtonHeight, width, kButtonHeight),
                            panel_);
  button->setTitle(title);
  button->setTitleFont(Font::systemFont(15));
  button->addTarget(
      Button::Event::TouchUpInside, [this, state] { answer(state); }, this);
  return button;
}

void SharePlatformPanel::install() {
  ShareServiceStandIn::setOnePlatformShower([](const ShareServiceStandIn::OnePlatformShare &share,
                                               const ShareServiceStandIn::OnePlatformAnswer &answer) {
    (new SharePlatformPanel(share, answer))->show();
  });
}

SharePlatformPanel *SharePlatformPanel::visiblePanel() { return shownPlatformPanel(); }

void SharePlatformPanel::show() {
  // One share at a time: an older panel no longer answers.
  if (SharePlatformPanel *older = shownPlatformPanel(); older != nullptr && older != this) {
    older->answer_ = nullptr;
    older->setHidden(true);
    older->deleteLater();
  }
  shownPlatformPanel() = this;
  raise();
  setHidden(false);
}

void SharePlatformPanel::answer(int state) {
  if (!answer_) return;
  ShareServiceStandIn::OnePlatformAnswer answer = std::exchange(answer_, nullptr);
  setHidden(true);
  if (shownPlatformPanel() == this) shownPlatformPanel() = nullptr;
  // Later: the tap that led here is still under way in one of the buttons.
  deleteLater();
  if (state == kShareStateFail) {
    answer(state, kFailureCode, failureDescription());
  } else {
    answer(state, 0, QString());
  }
}

void SharePlatformPanel::mousePressEvent(QMouseEvent *event) { event->accept(); }

void SharePlatformPanel::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
