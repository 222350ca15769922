/*
 * Builds the message centre screen and feeds its timeline table from one server request. loadView
 * makes a black resizing root, the title bar and a table with an empty-state picture; viewDidLoad
 * clears the badge and sends messageRequestDict_ through the shared bussineDataService, which
 * answers through requestDidFinished or requestFailed. A successful reply replaces messages_,
 * which then drives the row count, the cells and the row heights. Row heights and the heights of a
 * row's parts come from the same measured text height through rowLayoutForTextHeight, so
 * heightForRow and cellForRow agree. Cells are built once by newMessageCell, and each later use
 * finds their parts again by tag.
 */
#include "shell/MessageCenterVC.h"

#include "platform/ApplicationBadge.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ResizingView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetMsgCenterData.h"
#include "shell/AppDelegate.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

constexpr double kMessageTextFontSize = 16;
// The text is measured narrower than its label is wide.
constexpr double kMessageMeasureWidth = 160;
// No row is lower than this, and the timeline's line starts at this height before cellForRow
// resizes it.
constexpr double kMessageMinRowHeight = 90;
// How far below the text the row's line reaches.
constexpr double kMessageLineReach = 40;
// How long the text overlay stays, in milliseconds.
constexpr int kMessageOverlayMs = 1000;
// The line runs from x 114 to 116, so a centre x of 115 puts the dot on it; the dot keeps this
// place whatever the row's height.
const QPointF kMessageDotCentre(115, 30);

QColor messageHex(const char *hex) { return ComponentsFactory::createColorByHex(QString::fromLatin1(hex)); }

QString messageField(const QVariantMap &message, const char *key) {
  return ReplyValues::textOf(message.value(QString::fromLatin1(key)));
}

// A view of the row's background colour with the timeline's line and dot.
View *newMessageTimeline(int lineTag, int dotTag, const QString &dotImage) {
  auto *background = new View(QRectF(0, 0, 320, kMessageMinRowHeight));
  background->setBackgroundColor(messageHex("#eeeeee"));
  // This height is only a start: cellForRow sets the line's frame for each row through kLineTag or
  // kPressedLineTag.
  auto *line = new View(QRectF(114, 0, 2, kMessageMinRowHeight), background);
  line->setBackgroundColor(messageHex("#dddddd"));
  line->setTag(lineTag);
  auto *dot = new ImageView(Image::named(dotImage), background);
  dot->setCenter(kMessageDotCentre);
  dot->setTag(dotTag);
  return background;
}

Label *newMessageLabel(const QRectF &frame, double fontSize, const QColor &color, int tag, QWidget *parent) {
  auto *label = new Label(frame, parent);
  label->setFont(Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setTextAlignment(Qt::AlignHCenter);
  label->setTag(tag);
  // A time that is a date only is wider than the plate: smaller, not cut.
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumFontSize(8);
  return label;
}

// A row's views, made once per cell; refilled for each message.
TableViewCell *newMessageCell() {
  // The identifier must match the one cellForRow dequeues with, or cells are never reused.
  auto *cell =
      new TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(MessageCenterVC::kCellIdentifier));
  cell->setBackgroundColor(messageHex("#eeeeee"));
  // The normal and the pressed background each get their own line and dot under different tags, so
  // cellForRow has to resize both lines.
  cell->setBackgroundView(newMessageTimeline(MessageCenterVC::kLineTag, MessageCenterVC::kDotTag,
                                             QStringLiteral("icon_settingNews_round")));
  cell->setSelectedBackgroundView(newMessageTimeline(MessageCenterVC::kPressedLineTag,
                                                     MessageCenterVC::kPressedDotTag,
                                                     QStringLiteral("icon_settingNews_round_p")));
  View *content = cell->contentView();

  // The date and time labels are children of the plate, not of the content view.
  auto *plate = new ImageView(QRectF(12, 15, 90, 60), content);
  plate->setImage(MQT::resizedImage(QStringLiteral("bg_settingNews_leftData")));
  newMessageLabel(QRectF(0, 0, 90, 20), 14, Qt::white, MessageCenterVC::kDateTag, plate);
  newMessageLabel(QRectF(0, 25, 90, 30), 20, Qt::black, MessageCenterVC::kTimeTag, plate);

  // Height 65 is the bubble's smallest; cellForRow resets it for each row.
  auto *bubble = new ImageView(QRectF(130, 15, 180, 65), content);
  bubble->setImage(MQT::resizedImage(QStringLiteral("bg_settingNews_newsBg")));
  bubble->setTag(MessageCenterVC::kBubbleTag);

  // Height 0 and no line limit: cellForRow gives the label the measured text height of each
  // message.
  auto *text = new Label(QRectF(140, 20, 170, 0), content);
  text->setBackgroundColor(Qt::transparent);
  text->setNumberOfLines(0);
  text->setFont(Font::systemFont(kMessageTextFontSize));
  text->setTag(MessageCenterVC::kTextTag);
  return cell;
}

// Callers use the result at once, so each tag asked for must be one that newMessageCell gave a
// view of type T.
template <class T>
T *messagePart(View *cell, int tag) {
  return qobject_cast<T *>(cell->viewWithTag(tag));
}

}  // namespace

// For h = 30 the line is max(70, 90) = 90, the bubble 65 and the row 90; for h = 100 the line and
// row are 140 and the bubble 115, whose bottom at 15 + 115 = 130 stays inside the row.
MessageCenterVC::RowLayout MessageCenterVC::rowLayoutForTextHeight(double h) {
  const double line = std::max(h + kMessageLineReach, kMessageMinRowHeight);
  return {line, h < 60 ? 65 : h + 15, line};
}

// For a text "A B C" the date is "A" and the time "C"; a middle part is dropped, and an empty text
// gives two empty parts.
MessageCenterVC::MessageTime MessageCenterVC::messageTimeOf(const QVariant &msgTime) {
  const QString text = ReplyValues::textOf(msgTime);
  const qsizetype first = text.indexOf(u' ');
  if (first < 0) return {text, text};
  return {text.left(first), text.mid(text.lastIndexOf(u' ') + 1)};
}

bool MessageCenterVC::isLinkMessage(const QVariantMap &message) {
  return ReplyValues::integerValueOf(message.value(QStringLiteral("msg_type"))) == kLinkMessageType;
}

// A notice shows its "msg_content", a link message its "msg_desc" followed by a newline and the
// orange line.
AttributedString MessageCenterVC::rowTextOf(const QVariantMap &message) {
  const QString title = messageField(message, "msg_title");
  if (!isLinkMessage(message)) {
    return AttributedString(title + QLatin1Char('\n') + messageField(message, "msg_content"));
  }
  AttributedString text(title + QLatin1Char('\n') + messageField(message, "msg_desc") + QLatin1Char('\n'));
  TextAttributes orange;
  orange.foregroundColor = messageHex("#ff7900");
  text.append(QString::fromUtf8(kMoreDetails), orange);
  return text;
}

// Measures the plain string, without colours, in the label's font at the narrower measuring width;
// both heightForRow and cellForRow go through here, so a row and its parts use one height.
double MessageCenterVC::textHeightOf(const QVariantMap &message) {
  return Label::textSize(rowTextOf(message).string(), Font::systemFont(kMessageTextFontSize),
                         QSizeF(kMessageMeasureWidth, 0), 0)
      .height();
}

// The request asks for page 1 with 20 messages and leaves type and id empty.
MessageCenterVC::MessageCenterVC(QObject *parent)
    : PushedScreen(parent),
      messageRequestDict_{{QStringLiteral("page"), QStringLiteral("1")},
                          {QStringLiteral("size"), QStringLiteral("20")},
                          {QStringLiteral("msgType"), QString()},
                          {QStringLiteral("msgId"), QString()}} {}

// The table is found by its tag under the root; const_cast only because view() is not const.
TableView *MessageCenterVC::tableView() const {
  return isViewLoaded()
             ? qobject_cast<TableView *>(const_cast<MessageCenterVC *>(this)->view()->viewWithTag(kTableTag))
             : nullptr;
}

ImageView *MessageCenterVC::emptyImage() const {
  return isViewLoaded() ? qobject_cast<ImageView *>(
                              const_cast<MessageCenterVC *>(this)->view()->viewWithTag(kEmptyImageTag))
                        : nullptr;
}

void MessageCenterVC::loadView() {
  // The list follows the view's height, which the tab bar shortens when it
  // shows under the screen.
  auto *root = new ResizingView(QRectF(QPointF(0, 0), QSizeF(ApplicationWindow::screenSize())),
                                [this] { fitTableToView(); });
  root->setBackgroundColor(Qt::black);
  setView(root);
  // The title bar goes in before the table, whose top is kTitleBarBottom.
  initTitleBar();
  initMainContentView();
}

void MessageCenterVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("消息中心"), false, false, 0);
}

void MessageCenterVC::initMainContentView() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *table =
      new TableView(QRectF(0, kTitleBarBottom, width, AppDelegate::sharePhoneHeight() - kTitleBarBottom),
                    TableViewStyle::Plain);
  table->setBackgroundColor(messageHex("#eeeeee"));
  table->setSeparatorStyle(TableViewSeparatorStyle::None);
  table->setTableFooterView(new View(QRectF()));
  table->setTag(kTableTag);
  table->setDelegate(this);
  table->setDataSource(this);
  view()->addSubview(table);

  // The picture lies inside the table, centred in it, and stays shown until a reply with messages
  // hides it.
  auto *empty = new ImageView(Image::named(QStringLiteral("has_no_content")));
  empty->setCenter(QPointF(table->width() / 2, table->height() / 2));
  empty->setTag(kEmptyImageTag);
  table->addSubview(empty);
}

void MessageCenterVC::fitTableToView() {
  TableView *table = tableView();
  if (table == nullptr) return;
  QRectF frame = table->frame();
  // The table keeps its top and reaches the view's bottom; a view shorter than the table's top
  // gives height 0, not a negative one.
  frame.setHeight(std::max(0.0, view()->height() - frame.top()));
  table->setFrame(frame);
  if (ImageView *empty = emptyImage()) empty->setCenter(QPointF(table->width() / 2, table->height() / 2));
}

void MessageCenterVC::viewDidLoad() {
  PushedScreen::viewDidLoad();
  ApplicationBadge::setApplicationIconBadgeNumber(0);
  // The request goes out once per view load; nothing here asks for later pages.
  sendGetMessageDataRequest();
}

void MessageCenterVC::viewDidDisappear(bool animated) {
  PushedScreen::viewDidDisappear(animated);
  // Still on the stack under a screen it opened: its reply may yet come.
  NavigationController *navigation = navigationController();
  // The service has one target; it is let go only when this screen has left the stack, and only if
  // no other screen has taken it since.
  if (navigation != nullptr && navigation->viewControllers().contains(this)) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  if (service.target() == this) service.setTarget(nullptr);
}

void MessageCenterVC::sendGetMessageDataRequest() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is set before sending so the reply reaches this screen; a screen that sets itself
  // later takes the replies instead.
  service.setTarget(this);
  service.getMsgCenterData(messageRequestDict_);
}

void MessageCenterVC::requestDidFinished(const QVariantMap &result) {
  // The overlay is hidden for every reply, also those of other requests that the next line
  // ignores.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Replies to other requests on the shared service are left alone.
  if (result.value(QStringLiteral("bussineCode")).toString() != GetMsgCenterData::getBizCode()) return;
  // Only "0000" counts as success; any other code shows the server's text and keeps the old
  // messages.
  if (result.value(QStringLiteral("errorCode")).toString() != QStringLiteral("0000")) {
    showResultMessage(result);
    return;
  }
  // The body is taken from the service's last response, not from the result map.
  const QVariant body = bussineDataService::sharedDataService().rspInfo();
  // A "msgs" that is no list gives no messages; entries that are no records are skipped.
  messages_ =
      ReplyValues::mapsIn(ReplyValues::isMap(body) ? body.toMap().value(QStringLiteral("msgs")) : QVariant());
  // Hidden only while there are messages, so a reply with none shows the picture again.
  if (ImageView *empty = emptyImage()) empty->setHidden(!messages_.isEmpty());
  if (TableView *table = tableView()) table->reloadData();
}

void MessageCenterVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // A failure of another request is ignored here too.
  if (result.value(QStringLiteral("bussineCode")).toString() != GetMsgCenterData::getBizCode()) return;
  showResultMessage(result);
}

void MessageCenterVC::showResultMessage(const QVariantMap &result) {
  const QString text = ReplyValues::textOf(result.value(QStringLiteral("MSG")));
  ShowProgressHUDwithMessage(text.isEmpty() ? QString::fromUtf8(kNoMessages) : text);
}

void MessageCenterVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kMessageOverlayMs);
}

int MessageCenterVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(messages_.size());
}

TableViewCell *MessageCenterVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                const IndexPath &indexPath) {
  // A dequeued cell still holds the last message's texts and frames; every part is set again
  // below.
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellIdentifier));
  if (cell == nullptr) cell = newMessageCell();
  // A row outside the list reads as an empty map and gives an empty row.
  const QVariantMap message = messages_.value(indexPath.row());
  // Measured once and used both for the layout and the text label's frame.
  const double h = textHeightOf(message);
  const RowLayout layout = rowLayoutForTextHeight(h);

  const MessageTime time = messageTimeOf(message.value(QStringLiteral("msg_time")));
  messagePart<Label>(cell, kDateTag)->setText(time.date);
  messagePart<Label>(cell, kTimeTag)->setText(time.time);
  messagePart<ImageView>(cell, kBubbleTag)->setFrame(QRectF(130, 15, 180, layout.bubbleHeight));

  auto *text = messagePart<Label>(cell, kTextTag);
  text->setFrame(QRectF(140, 20, 170, h));
  const AttributedString rowText = rowTextOf(message);
  // Only link messages keep their attributes, so the orange line keeps its colour; notices get the
  // plain text.
  if (isLinkMessage(message)) {
    text->setAttributedText(rowText);
  } else {
    text->setText(rowText.string());
  }
  // Both the normal and the pressed line are stretched, so a pressed row shows the same
  // full-height line.
  for (int tag : {kLineTag, kPressedLineTag}) {
    messagePart<View>(cell, tag)->setFrame(QRectF(114, 0, 2, layout.lineHeight));
  }
  return cell;
}

void MessageCenterVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  // Deselecting at once keeps the row from staying pressed after the tap.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const QVariantMap message = messages_.value(indexPath.row());
  // Notices and link messages without "clickUrl" do nothing on tap.
  if (!isLinkMessage(message)) return;
  const QString link = messageField(message, "clickUrl");
  if (link.isEmpty()) return;
  UrlParser::gotoNewVCWithUrl_VC(link, this);
}

double MessageCenterVC::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                          const IndexPath &indexPath) {
  // Must match the layout cellForRow uses for the same message, or parts would reach into the next
  // row.
  return rowLayoutForTextHeight(textHeightOf(messages_.value(indexPath.row()))).rowHeight;
}
