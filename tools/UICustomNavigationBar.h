#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/ui/NavigationBar.h"

class Button;
class Label;

// A navigation bar laid out for a 1024-point wide screen: a picture drawn over
// its background, a large bold title across the whole width, and rows of
// picture buttons at either end.
class UICustomNavigationBar : public NavigationBar {
  Q_OBJECT

 public:
  static constexpr double kLayoutWidth = 1024;

  // The plain bar, without the large title.
  explicit UICustomNavigationBar(QWidget *parent = nullptr);
  // With the large title.
  explicit UICustomNavigationBar(const QRectF &frame, QWidget *parent = nullptr);

  // Through the large title; nothing without it.
  QString title() const;
  void setTitle(const QString &title);
  QFont titleFont() const;
  void setTitleFont(const QFont &font);
  QColor titleColor() const;
  void setTitleColor(const QColor &color);
  Label *titleLabel() const { return titleLabel_; }

  // The name of the picture drawn over the whole bar; none draws nothing.
  QString backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(const QString &name);

  // Each replaces the buttons shown at its end (they leave the bar) and
  // places the new ones by their pictures' sizes; the getters answer the
  // buttons shown.
  QList<Button *> leftButtons() const;
  void setLeftButtons(const QList<Button *> &buttons);
  QList<Button *> rightButtons() const;
  void setRightButtons(const QList<Button *> &buttons);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  // Takes the shown buttons off, sizes the new ones and places them from x.
  void showButtons(QList<QPointer<Button>> &shown, const QList<Button *> &buttons, double x);

  Label *titleLabel_ = nullptr;
  QString backgroundImage_;
  QList<QPointer<Button>> lButtons_;
  QList<QPointer<Button>> rButtons_;
};
