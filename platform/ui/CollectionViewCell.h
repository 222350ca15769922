#pragma once

#include <QString>

#include "platform/ui/View.h"

// An item of a collection view. Screens put their subviews into
// contentView(), which fills the cell. A cell that went out of sight waits
// in the collection view's pool with everything it was given, subviews
// included, until dequeueReusableCellWithReuseIdentifier_forIndexPath hands
// it out again for the screen to refill. The cell draws no selection of its
// own: a subclass shows it by overriding the setters.
class CollectionViewCell : public View {
  Q_OBJECT

 public:
  explicit CollectionViewCell(QWidget *parent = nullptr);
  explicit CollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

  // The identifier the cell was made for; set by the collection view.
  QString reuseIdentifier() const { return reuseIdentifier_; }
  View *contentView() const { return contentView_; }

  // Selected by a tap; highlighted while the finger rests on it.
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

  // Called as the collection view hands the cell out again: clears the
  // selection and the highlight. Subclasses clear what one item set and
  // another might not.
  virtual void prepareForReuse();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  friend class CollectionView;

  void fitContentView();

  QString reuseIdentifier_;
  View *contentView_;
  bool selected_ = false;
  bool highlighted_ = false;
};
