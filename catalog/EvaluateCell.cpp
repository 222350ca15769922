/*
 * Lays out and fills the rows of an evaluation list. EvaluateCellFrame measures every text once
 * with the system font at the sizes the cell's views use, keeping the frames and the row height.
 * EvaluateCell builds its views once; setMyEvaluateCellFrame only moves and fills them from such a
 * frame, so the fonts and widths used in both places must agree. layoutSubviews then trims the
 * content view to the drawn frame, leaving a strip under each row.
 */
#include "catalog/EvaluateCell.h"

#include <QPlainTextEdit>
#include <algorithm>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tools/StarView.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {

// Room enough for any comment, as a box of unlimited height.
constexpr double kUnbounded = 100000;

// Turns a hex colour literal into a QColor through the shared string-to-colour helper.
QColor evaluationRowHex(const char *text) {
  return UIColorWithString::colorWithHexString(QString::fromLatin1(text));
}

// Size of text wrapped to `width`. It passes 0 as the line count, as the content label's
// setNumberOfLines(0) does, so the measured height matches what the label draws.
QSizeF wrapped(const QString &text, double size, double width) {
  return Label::textSize(text, Font::systemFont(size), QSizeF(width, kUnbounded), 0);
}

// Size of text held to one line in an unbounded box, so the width is the text's full width.
QSizeF oneLine(const QString &text, double size) {
  return Label::textSize(text, Font::systemFont(size), QSizeF(kUnbounded, kUnbounded), 1);
}

}  // namespace

EvaluateCellFrame::EvaluateCellFrame(const EvaluateModel &model) { setEvaluateModel(model); }

EvaluateCellFrame::EvaluateCellFrame(const EvaluateModel &model, double screenWidth) {
  setEvaluateModel(model, screenWidth);
}

// Uses the main screen's width, the same width the cell later stretches reply boxes to.
void EvaluateCellFrame::setEvaluateModel(const EvaluateModel &model) {
  setEvaluateModel(model, ApplicationWindow::screenSize().width());
}

void EvaluateCellFrame::setEvaluateModel(const EvaluateModel &model, double screenWidth) {
  evaluateModel_ = model;
  const double w = screenWidth;

  // The comment wraps at the screen width less 15 points on each side. On a 375-point screen it
  // wraps at 345.
  const QSizeF content = wrapped(model.evaluateContent, 16, w - 30);
  const double ch = content.height();
  evaluateContentFrame_ = QRectF(15, 15, content.width(), ch);

  const QSizeF user = oneLine(model.evaluateUser, 14);
  const double uh = user.height();
  // The writer line sits 15 points below the comment. A comment 40 high ends at y 55, so the
  // writer starts at y 70.
  evaluateUserFrame_ = QRectF(15, ch + 30, user.width(), uh);

  const QSizeF time = oneLine(model.evalateTime, 14);
  // The time starts 10 points after the writer's name, which itself begins at x 15.
  evalateTimeFrame_ = QRectF(user.width() + 25, ch + 30, time.width(), time.height());

  // An 80 by 20 star strip that ends 20 points from the right edge and starts 5 points above the
  // writer line. At width 375 it starts at x 275.
  evaluatesStarFrame_ = QRectF(w - 100, ch + 25, 80, 20);

  // Top margin, comment, 15-point gap and writer line. With the 10 added at the end and no reply:
  // 40 + 15 + 17 + 15 + 10 = 97, leaving 10 points under the writer.
  cellHeight_ = ch + 15 + uh + 15;
  // Cleared first, so a frame reused for an evaluation without a reply keeps no old reply boxes.
  replyContentFrame_ = QRectF();
  replyNameFrame_ = QRectF();
  if (hasReply()) {
    const QSizeF reply = wrapped(model.replyContent, 15, w - 30);
    const double rh = reply.height();
    const double nh = oneLine(model.replyName, 12).height();
    // The pale box starts 5 points below the writer line. It holds the reply, a 20-point gap, the
    // name and 10 points under it, so its height is rh + 30 + nh.
    replyContentFrame_ = QRectF(15, ch + uh + 35, reply.width(), rh + 30 + nh);
    // The name sits rh + 20 below the box's top (ch + uh + 35).
    replyNameFrame_ = QRectF(15, ch + uh + rh + 55, reply.width(), nh);
    // The row grows by exactly the box's height, so 5 points stay between the box and the row's
    // end.
    cellHeight_ += rh + 30 + nh;
  }
  cellHeight_ += 10;
}

EvaluateCell::EvaluateCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier, parent) {
  initConfig();
}

void EvaluateCell::initConfig() {
  // The gap under the row shows the list's background.
  setBackgroundColor(Qt::transparent);
  // Only the content view is white. The transparent cell shows through in the 2 points
  // layoutSubviews leaves under it.
  contentView()->setBackgroundColor(Qt::white);

  evaluateContent_ = new Label();
  evaluateContent_->setFont(Font::systemFont(16));
  evaluateContent_->setNumberOfLines(0);
  evaluateContent_->setTextColor(evaluationRowHex("#1b1a1a"));
  contentView()->addSubview(evaluateContent_);

  evaluateUser_ = new Label();
  evaluateUser_->setFont(Font::systemFont(14));
  evaluateUser_->setTextColor(evaluationRowHex("#b8b8b8"));
  contentView()->addSubview(evaluateUser_);

  evaluateTime_ = new Label();
  evaluateTime_->setFont(Font::systemFont(14));
  evaluateTime_->setTextColor(evaluationRowHex("#b8b8b8"));
  contentView()->addSubview(evaluateTime_);

  // This frame is replaced by the layout's star frame on every setMyEvaluateCellFrame.
  evaluateStar_ = new StarView(QRectF(220, 45, 80, 20));
  // The stars only show a score; touches go on to the row.
  evaluateStar_->setUserInteractionEnabled(false);
  contentView()->addSubview(evaluateStar_);

  replyContent_ = new TextView();
  replyContent_->setFont(Font::systemFont(15));
  replyContent_->setEditable(false);
  // Without scroll bars, a reply shows whole in the box its frame was measured for.
  replyContent_->editor()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  replyContent_->editor()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  replyContent_->setTextColor(evaluationRowHex("#414141"));
  replyContent_->setBackgroundColor(evaluationRowHex("#fff4de"));
  contentView()->addSubview(replyContent_);

  replyName_ = new Label();
  replyName_->setFont(Font::systemFont(12));
  replyName_->setTextColor(evaluationRowHex("#b8b8b8"));
  // Right-aligned, so the replier's name ends at the reply box's right edge.
  replyName_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  replyName_->setBackgroundColor(Qt::transparent);
  contentView()->addSubview(replyName_);
}

void EvaluateCell::setMyEvaluateCellFrame(std::shared_ptr<EvaluateCellFrame> cellFrame) {
  myEvaluateCellFrame_ = std::move(cellFrame);
  // A null frame lays out as a default one: every frame all-zero, all texts empty and no reply, so
  // the reply views hide.
  const EvaluateCellFrame layout = myEvaluateCellFrame_ ? *myEvaluateCellFrame_ : EvaluateCellFrame();
  const EvaluateModel &model = layout.evaluateModel();

  evaluateContent_->setFrame(layout.evaluateContentFrame());
  evaluateContent_->setText(model.evaluateContent);
  evaluateUser_->setFrame(layout.evaluateUserFrame());
  evaluateUser_->setText(model.evaluateUser);
  evaluateTime_->setFrame(layout.evalateTimeFrame());
  evaluateTime_->setText(model.evalateTime);
  evaluateStar_->setFrame(layout.evaluatesStarFrame());
  // Text that is not a number gives a score of 0.
  evaluateStar_->setCurrScore(model.evaluatesStar.toInt());
  // A row without a reply shows no pale box (its frames are empty). A short
  // reply's box still spans the row, so the text view does not wrap it
  // inside its own margins and the replier's name fits at its right.
  QRectF replyBox = layout.replyContentFrame();
  QRectF replyNameBox = layout.replyNameFrame();
  if (layout.hasReply()) {
    // The same width the frame class wraps replies at, taken from the main screen. A box laid out
    // wider keeps its own width.
    const double wrapWidth = ApplicationWindow::screenSize().width() - 30;
    replyBox.setWidth(std::max(replyBox.width(), wrapWidth));
    // The name box gets the box's width so the right-aligned name lines up with the box's edge.
    replyNameBox.setWidth(replyBox.width());
  }
  replyContent_->setFrame(replyBox);
  replyContent_->setText(model.replyContent);
  // Hidden rather than removed, because a reused cell may show a reply again later.
  replyContent_->setHidden(!layout.hasReply());
  replyName_->setFrame(replyNameBox);
  replyName_->setText(model.replyName);
  replyName_->setHidden(!layout.hasReply());
}

void EvaluateCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const QRectF content = contentView()->frame();
  // Runs after the base layout and keeps the content view's x and width. It starts the view at 0
  // and gives it the row's height less 2, so a 97-point row draws 95 points.
  contentView()->setFrame(
      QRectF(content.x(), 0, content.width(), drawnFrame(QRectF(0, 0, width(), height())).height()));
}
