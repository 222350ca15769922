#pragma once

#include <QRectF>
#include <memory>

#include "catalog/EvaluateModel.h"
#include "platform/ui/TableViewCell.h"

class Label;
class StarView;
class TextView;

// Where the parts of an evaluation row go and how high the row is, worked out
// once per evaluation for the screen's width. An element not shown keeps an
// all-zero frame.
class EvaluateCellFrame {
 public:
  EvaluateCellFrame() = default;
  // Lays the row out for the main screen's width.
  explicit EvaluateCellFrame(const EvaluateModel &model);
  EvaluateCellFrame(const EvaluateModel &model, double screenWidth);

  const EvaluateModel &evaluateModel() const { return evaluateModel_; }
  void setEvaluateModel(const EvaluateModel &model);
  void setEvaluateModel(const EvaluateModel &model, double screenWidth);

  double cellHeight() const { return cellHeight_; }
  QRectF evaluateContentFrame() const { return evaluateContentFrame_; }
  QRectF evaluateUserFrame() const { return evaluateUserFrame_; }
  QRectF evalateTimeFrame() const { return evalateTimeFrame_; }
  QRectF replyContentFrame() const { return replyContentFrame_; }
  QRectF replyNameFrame() const { return replyNameFrame_; }
  QRectF evaluatesStarFrame() const { return evaluatesStarFrame_; }

  // Whether the evaluation was answered (a reply neither missing nor empty).
  bool hasReply() const { return !evaluateModel_.replyContent.isEmpty(); }

 private:
  EvaluateModel evaluateModel_;
  double cellHeight_ = 0;
  QRectF evaluateContentFrame_;
  QRectF evaluateUserFrame_;
  QRectF evalateTimeFrame_;
  QRectF replyContentFrame_;
  QRectF replyNameFrame_;
  QRectF evaluatesStarFrame_;
};

// A row showing one evaluation: the comment, who wrote it and when, its stars
// and, when answered, the reply on a pale box. Each row is drawn 2 points
// shorter than the table's row, leaving a gap under it.
class EvaluateCell : public TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char *kReuseIdentifier = "EvaluationCell";

  explicit EvaluateCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                        QWidget *parent = nullptr);

  const std::shared_ptr<EvaluateCellFrame> &myEvaluateCellFrame() const { return myEvaluateCellFrame_; }
  // Places every element at its frame and fills it.
  void setMyEvaluateCellFrame(std::shared_ptr<EvaluateCellFrame> cellFrame);

  Label *evaluateContent() const { return evaluateContent_; }
  Label *evaluateUser() const { return evaluateUser_; }
  Label *evaluateTime() const { return evaluateTime_; }
  StarView *evaluateStar() const { return evaluateStar_; }
  TextView *replyContent() const { return replyContent_; }
  Label *replyName() const { return replyName_; }

  // The area of the table's row the cell draws on.
  static QRectF drawnFrame(const QRectF &rowFrame) { return rowFrame.adjusted(0, 0, 0, -2); }

 protected:
  void layoutSubviews() override;

 private:
  void initConfig();

  std::shared_ptr<EvaluateCellFrame> myEvaluateCellFrame_;
  Label *evaluateContent_ = nullptr;
  Label *evaluateUser_ = nullptr;
  Label *evaluateTime_ = nullptr;
  StarView *evaluateStar_ = nullptr;
  TextView *replyContent_ = nullptr;
  Label *replyName_ = nullptr;
};
