#include "platform/ui/ShareSheetPresenter.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
const QColor kSheetBackdropColor(0, 0, 0, 102);
const QColor kSheetSeparatorColor(0xe0, 0xe0, 0xe0);
const QColor kSheetGapColor(0xef, 0xef, 0xf4);
const QColor kSheetPressedColor(0xd9, 0xd9, 0xd9);
const QColor kSheetTitleColor(0x8e, 0x8e, 0x93);
const QColor kSheetButtonTitleColor(0x33, 0x33, 0x33);

QPointer<ShareSheetView> &shownSheet() {
  static QPointer<ShareSheetView> sheet;
  return sheet;
}

Image sheetFill(const QColor &color) {
  QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(color);
  return Image(bitmap, 1.0);
}

// The white panel: a touch between its buttons stays there instead of
// reaching the backdrop, which would cancel.
class SheetPanel : public View {
 public:
  using View::View;

 protected:
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};
}  // namespace

ShareSheetView::ShareSheetView(const QList<int> &shareTypes, ShareServiceStandIn::SheetAnswer answer)
    : View(QRectF(ApplicationWindow::keyWindow().rect()), &ApplicationWindow::keyWindow()),
      answer_(std::move(answer)),
      panel_(new SheetPanel(this)),
      titleLabel_(new Label(panel_)) {
  setHidden(true);
  setBackgroundColor(kSheetBackdropColor);
  const double width = bounds().width();
  const double rowsHeight = static_cast<double>(shareTypes.size()) * kRowHeight;
  const double panelHeight = kTitleHeight + rowsHeight + kCancelGap + kRowHeight;
  panel_->setBackgroundColor(kSheetGapColor);
  panel_->setFrame(QRectF(0, bounds().height() - panelHeight, width, panelHeight));

  titleLabel_->setText(QStringLiteral("分享到"));
  titleLabel_->setFont(Font::systemFont(14));
  titleLabel_->setTextColor(kSheetTitleColor);
  titleLabel_->setTextAlignment(Qt::AlignCenter);
  titleLabel_->setBackgroundColor(Qt::white);
  titleLabel_->setFrame(QRectF(0, 0, width, kTitleHeight));

  double top = kTitleHeight;
  for (const int type : shareTypes) {
    platformButtons_.append(
        addRow(ShareSheetPresenter::platformTitle(type), top, type, ShareResponseState::Success));
    top += kRowHeight;
  }
  cancelButton_ = addRow(QStringLiteral("取消"), top + kCancelGap, 0, ShareResponseState::Cancel);
}

ShareSheetView::~ShareSheetView() = default;

Button *ShareSheetView::addRow(const QString &title, double top, int shareType, ShareResponseState state) {
  const double width = bounds().width();
  auto *button = new Button(QRectF(0, top, width, kRowHeight), panel_);
  button->setBackgroundColor(Qt::white);
  button->setTitle(title);
  button->setTitleColor(kSheetButtonTitleColor);
  button->setTitleFont(Font::systemFont(17));
  button->setBackgroundImage(sheetFill(kSheetPressedColor), Button::Highlighted);
  button->addTarget(
      Button::Event::TouchUpInside, [this, shareType, state] { answer(shareType, state); }, this);
  // A hairline between rows; the cancel row stands apart.
  if (state != ShareResponseState::Cancel) {
    auto *line = new View(QRectF(0, top, width, 1), panel_);
    line->setBackgroundColor(kSheetSeparatorColor);
    line->setUserInteractionEnabled(false);
  }
  return button;
}

void ShareSheetView::show() {
  // One sheet at a time: an older one is no longer the service's open sheet.
  if (ShareSheetView *older = shownSheet(); older != nullptr && older != this) {
    older->answer_ = nullptr;
    older->setHidden(true);
    older->deleteLater();
  }
  shownSheet() = this;
  raise();
  setHidden(false);
}

void ShareSheetView::answer(int shareType, ShareResponseState state) {
  if (!answer_) return;
  ShareServiceStandIn::SheetAnswer answer = std::exchange(answer_, nullptr);
  setHidden(true);
  if (shownSheet() == this) shownSheet() = nullptr;
  // Later: the tap that led here is still under way in one of the buttons.
  deleteLater();
  // Last: the answer may open the next sheet.
  answer(shareType, state);
}

ShareSheetView *ShareSheetView::visibleSheet() { return shownSheet(); }

void ShareSheetView::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ShareSheetView::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    answer(0, ShareResponseState::Cancel);
}

void ShareSheetPresenter::install() {
  ShareServiceStandIn::setSheetShower(
      [](const ShareSheetRequest &request, const ShareServiceStandIn::SheetAnswer &answer) {
        (new ShareSheetView(request.shareTypes, answer))->show();
      });
}

QString ShareSheetPresenter::platformTitle(int shareType) {
  switch (shareType) {
    case kShareTypeChatAppSession:
      return QStringLiteral("微信好友");
    case kShareTypeChatAppTimeline:
      return QStringLiteral("微信朋友圈");
    case kShareTypeQQ:
      return QStringLiteral("QQ");
    case kShareTypeQQSpace:
      return QStringLiteral("QQ空间");
    case kShareTypeTencentWeibo:
      return QStringLiteral("腾讯微博");
    case kShareTypeSinaWeibo:
      return QStringLiteral("新浪微博");
    case kShareTypeSMS:
      return QStringLiteral("短信");
    case kShareTypeDouban:
      return QStringLiteral("豆瓣");
    case kShareTypeChatAppFavorite:
      return QStringLiteral("微信收藏");
    default:
      return QStringLiteral("平台 %1").arg(shareType);
  }
}
