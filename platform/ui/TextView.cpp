#include "platform/ui/TextView.h"

#include <QPlainTextEdit>

#include "platform/ui/Font.h"

TextView::TextView(QWidget *parent) : TextView(QRectF(), parent) {}

TextView::TextView(const QRectF &frame, QWidget *parent)
    : View(frame, parent), edit_(new QPlainTextEdit(this)) {
  edit_->setFrameShape(QFrame::NoFrame);
  edit_->setFont(Font::systemFont(12));
  edit_->viewport()->setAutoFillBackground(false);
  edit_->setGeometry(rect());
  edit_->show();
  setTextColor(textColor_);
}

QString TextView::text() const { return edit_->toPlainText(); }
void TextView::setText(const QString &text) { edit_->setPlainText(text); }
QFont TextView::font() const { return edit_->font(); }
void TextView::setFont(const QFont &font) { edit_->setFont(font); }
bool TextView::editable() const { return !edit_->isReadOnly(); }
void TextView::setEditable(bool editable) { edit_->setReadOnly(!editable); }

void TextView::setTextColor(const QColor &color) {
  textColor_ = color;
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::Base, Qt::transparent);
  edit_->setPalette(palette);
}

void TextView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  edit_->setGeometry(rect());
}
