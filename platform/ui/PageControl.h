#pragma once

#include "platform/ui/Button.h"

// A row of dots, one per page, centred in the control; the current page's
// dot in its own colour. A tap left of the current dot goes back one page,
// right of it forward one, and sends value-changed when the page changed.
// Setting the page from code sends nothing.
class PageControl : public Button {
  Q_OBJECT

 public:
  static constexpr double kDotSize = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  explicit PageControl(QWidget *parent = nullptr);
  explicit PageControl(const QRectF &frame, QWidget *parent = nullptr);

  int numberOfPages() const { return numberOfPages_; }
  // Keeps the current page within the pages.
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  // Clamped to the pages.
  void setCurrentPage(int page);

  // With a single page (or none) the control shows nothing and takes no taps.
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);

  QColor pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
  void setPageIndicatorTintColor(const QColor &color);
  QColor currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
  void setCurrentPageIndicatorTintColor(const QColor &color);

  // The size the dots of that many pages need.
  static QSizeF sizeForNumberOfPages(int pages);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  bool showsDots() const { return !(hidesForSinglePage_ && numberOfPages_ <= 1); }
  QRectF dotRect(int page) const;

  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  QColor pageIndicatorTintColor_;
  QColor currentPageIndicatorTintColor_;
  // Where the finger lifted, for the touch-up that follows.
  double releaseX_ = 0;
};
