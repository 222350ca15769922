#pragma once

#include <QFont>

#include "platform/ui/View.h"

class QPlainTextEdit;

// A scrolling text area of several lines.
class TextView : public View {
  Q_OBJECT

 public:
  explicit TextView(QWidget *parent = nullptr);
  explicit TextView(const QRectF &frame, QWidget *parent = nullptr);

  QString text() const;
  void setText(const QString &text);
  QFont font() const;
  void setFont(const QFont &font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor &color);
  bool editable() const;
  void setEditable(bool editable);

  QPlainTextEdit *editor() const { return edit_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QPlainTextEdit *edit_;
  QColor textColor_ = Qt::black;
};
