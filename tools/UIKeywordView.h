#pragma once

#include <QString>

#include "platform/ui/View.h"

class Label;

// One line of three texts end to end, the middle one (the keyword) in
// orange, each label as wide as its text.
class UIKeywordView : public View {
  Q_OBJECT

 public:
  static constexpr double kFontSize = 18.3;

  explicit UIKeywordView(const QRectF &frame, QWidget *parent = nullptr);

  QString beforeStr() const { return beforeStr_; }
  void setBeforeStr(const QString &text) { beforeStr_ = text; }
  QString keywordStr() const { return keywordStr_; }
  void setKeywordStr(const QString &text) { keywordStr_ = text; }
  QString behindStr() const { return behindStr_; }
  void setBehindStr(const QString &text) { behindStr_ = text; }

  // Lays the texts out again; the view keeps its origin and takes their
  // width and the first text's height.
  void reloadData();

  Label *beforeLabel() const { return labels_[0]; }
  Label *keywordLabel() const { return labels_[1]; }
  Label *behindLabel() const { return labels_[2]; }

 private:
  QString beforeStr_;
  QString keywordStr_;
  QString behindStr_;
  Label *labels_[3] = {};
};
