#pragma once

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/PopoverListDataSource.h"
#include "platform/ui/PopoverListDelegate.h"
#include "platform/ui/View.h"

class Button;
class ImageView;
class Label;
class ScrollView;

// One row of a popover list: a picture at the left and a text beside it,
// both left empty for the data source to fill.
class PopoverListCell : public View {
  Q_OBJECT

 public:
  explicit PopoverListCell(const QRectF &frame, QWidget *parent = nullptr);

  ImageView *imageView() const { return imageView_; }
  Label *textLabel() const { return textLabel_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  friend class PopoverListView;
  void layoutContent();

  // Beneath the picture and the text, which take no touches.
  Button *tapArea_;
  ImageView *imageView_;
  Label *textLabel_;
  View *separator_;
};

// A box of rows in the middle of the key window over a dimmed backdrop, with
// a title strip on top and, when given titles, a cancel and a done button at
// the bottom. A tap on a row tells the delegate and leaves the box open for
// its owner to close; a tap on the backdrop or on the cancel button closes it
// without a word.
//
// The box is made on the key window, hidden until shown: the window owns it,
// and it deletes itself once dismissed, so keep it in a QPointer.
class PopoverListView : public View {
  Q_OBJECT

 public:
  static constexpr double kTitleHeight = 50;
  static constexpr double kRowHeight = 55;
  static constexpr double kButtonHeight = 44;

  // Only the size counts: the box is centred on the key window.
  explicit PopoverListView(const QSizeF &size);
  ~PopoverListView() override;

  Label *titleLabel() const { return titleLabel_; }
  // An empty title: no such button.
  void setCancelButtonTitle(const QString &title);
  void setDoneButtonTitle(const QString &title);

  PopoverListDataSource *dataSource() const { return dataSource_.get(); }
  void setDataSource(PopoverListDataSource *dataSource) { dataSource_ = dataSource; }
  PopoverListDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(PopoverListDelegate *delegate) { delegate_ = delegate; }

  // Asks the data source for every row again; no row is chosen after.
  void reloadData();
  int numberOfRows() const { return static_cast<int>(cells_.size()); }
  // Nothing for a row out of range (or before the rows are loaded).
  PopoverListCell *cellForRow(int row) const;

  // Puts the backdrop and the box, its rows loaded, on the key window. The
  // box shows once.
  void show();
  // Takes both off the window; the box deletes itself later.
  void dismiss();

 private:
  void layoutBox();
  void rowTapped(int row);

  WeakRef<PopoverListDataSource> dataSource_;
  WeakRef<PopoverListDelegate> delegate_;
  Label *titleLabel_;
  View *titleSeparator_;
  ScrollView *table_;
  QList<PopoverListCell *> cells_;
  int selectedRow_ = -1;
  Button *cancelButton_ = nullptr;
  Button *doneButton_ = nullptr;
  View *buttonSeparator_;
  View *buttonDivider_;
  QPointer<View> backdrop_;
  bool shown_ = false;
  bool dismissed_ = false;
};
