#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/ui/View.h"

class Button;

// Told which page the agent chose on the numbered page bar.
class CustomPageControlDelegate {
 public:
  virtual ~CustomPageControlDelegate() = default;
  virtual void selectPage(quint64 /*page*/) {}
};

// Which page of a paged view shows: either a row of small dots drawn by the
// view, or a numbered bar of image buttons in groups of ten with buttons to
// the previous and the next group. The delegate is the control's own.
class CustomPageControl : public View {
  Q_OBJECT

 public:
  static constexpr int kPrevGroupTag = 1000;
  static constexpr int kNextGroupTag = 1001;
  static constexpr int kFirstPageTag = 100;
  static constexpr int kGroupSize = 10;

  // The dots.
  CustomPageControl(const QRectF &frame, quint64 sPage, quint64 iPage, const QColor &unEnableColor,
                    const QColor &enableColor, QWidget *parent = nullptr);
  // The numbered bar, built at once.
  CustomPageControl(const QRectF &frame, quint64 sPage, quint64 iPage, const QString &unEnableImage,
                    const QString &enableImage, QWidget *parent = nullptr);

  quint64 sumPage() const { return sumPage_; }
  void setSumPage(quint64 pages);
  quint64 index() const { return index_; }
  void setIndex(quint64 page) { index_ = page; }
  QColor unEnableColor() const { return unEnableColor_; }
  void setUnEnableColor(const QColor &color);
  QColor enableColor() const { return enableColor_; }
  void setEnableColor(const QColor &color);
  QString unEnableImage() const { return unEnableImage_; }
  void setUnEnableImage(const QString &name) { unEnableImage_ = name; }
  QString enableImage() const { return enableImage_; }
  void setEnableImage(const QString &name) { enableImage_ = name; }
  int type() const { return type_; }
  // Previous-group button, the group's page buttons, next-group button.
  QList<Button *> btnArray() const;
  qint64 prevIndex() const { return prevIndex_; }
  qint64 nextIndex() const { return nextIndex_; }

  CustomPageControlDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(std::shared_ptr<CustomPageControlDelegate> delegate) { delegate_ = std::move(delegate); }

  // Rebuilds the numbered bar for `sumPage` pages showing the group of `indexPage`.
  void reloadPageControl_indexPage(quint64 sumPage, quint64 indexPage);
  void setCurrentPage(quint64 page);
  // Every numbered-bar button's action: tells the delegate the page it stands for.
  void btnAction(Button *button);

  // The dots' geometry, for a frame of this size.
  static constexpr double kDotDiameter = 6;
  static constexpr double kDotPitch = 13;
  QRectF dotRect(quint64 page) const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  // The button of a page when it is one of the shown group's, else nullptr.
  Button *shownButtonOfPage(quint64 page) const;
  // A page button's look when its page is not the current one, and when it is.
  void unlight(Button *button);
  void highlight(Button *button, quint64 page, double imageInset);
  void setGroupButton(Button *button, quint64 firstPage, quint64 lastPage);

  quint64 sumPage_ = 0;
  quint64 index_ = 0;
  QColor unEnableColor_;
  QColor enableColor_;
  QString unEnableImage_;
  QString enableImage_;
  int type_ = 0;
  QList<QPointer<Button>> btnArray_;
  std::shared_ptr<CustomPageControlDelegate> delegate_;
  qint64 prevIndex_ = 0;
  qint64 nextIndex_ = 0;
};
