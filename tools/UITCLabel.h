#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Label.h"

// A label in a grid of labels that tells a short press from a long one: a
// release under half a second after the press sends the first action to the
// target, a later one the second. Timed on Clock.
class UITCLabel : public Label {
  Q_OBJECT

 public:
  using Action = std::function<void(UITCLabel &label)>;

  explicit UITCLabel(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

  // Row, column, the target (not kept: the actions go silent once it is
  // gone) and the actions of a short and of a long press.
  void LineNum_ColumnNum_target_action1_action2(int line, int column, QObject *target, Action action1,
                                                Action action2);

  int nLineNum() const { return nLineNum_; }
  void setNLineNum(int line) { nLineNum_ = line; }
  int nColumnNum() const { return nColumnNum_; }
  void setNColumnNum(int column) { nColumnNum_ = column; }
  bool isLinked() const { return isLinked_; }
  void setIsLinked(bool linked) { isLinked_ = linked; }
  QString strHref() const { return strHref_; }
  void setStrHref(const QString &href) { strHref_ = href; }
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected) { isSelected_ = selected; }

  // The press and the release, as the finger's come.
  void touchesBegan();
  void touchesEnded();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  int nLineNum_ = 0;
  int nColumnNum_ = 0;
  bool isLinked_ = false;
  QString strHref_;
  bool isSelected_ = false;
  QPointer<QObject> target_;
  bool hasTarget_ = false;
  Action myaction1_;
  Action myaction2_;
  qint64 pressMs_ = 0;
};
