#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include "platform/ui/View.h"

class ImageView;
class Label;
class QVariantAnimation;

enum class TableViewCellStyle {
  Default,   // picture left, text after it
  Value1,    // text left, grey detail right-aligned
  Subtitle,  // text on top, smaller grey detail below
};

// Drawn at the right edge; the detail disclosure button is tapped apart from
// the row (TableViewDelegate::tableView_accessoryButtonTappedForRowWithIndexPath).
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

enum class TableViewCellSelectionStyle { None, Default };

// A row of a table. Screens put their own subviews into contentView(); the
// labels and the picture of the style are made when first asked for. The
// table hands a cell that scrolled out of sight back out through
// TableView::dequeueReusableCellWithIdentifier with everything it was given,
// subviews included, for the screen to refill.
class TableViewCell : public View {
  Q_OBJECT

 public:
  TableViewCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

  TableViewCellStyle style() const { return style_; }
  QString reuseIdentifier() const { return reuseIdentifier_; }

  // Everything but the accessory and the separator line.
  View *contentView() const { return contentView_; }
  Label *textLabel();
  // Nothing for the Default style.
  Label *detailTextLabel();
  ImageView *imageView();

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  // Shown instead of the accessory type; the cell owns it, and a view replaced
  // by another is deleted.
  View *accessoryView() const { return accessoryView_; }
  void setAccessoryView(View *view);
  // Where the accessory lies in the cell; empty without one.
  QRectF accessoryRect() const;

  // Views filling the cell beneath the content view: the background, and
  // over it the selected background, which shows (instead of the grey) while
  // the cell is selected or highlighted. The cell owns them; a view replaced
  // by another is deleted.
  View *backgroundView() const { return backgroundView_; }
  void setBackgroundView(View *view);
  View *selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(View *view);

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style);

  // Either shows the grey background unless the selection style is None.
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { setSelected_animated(selected, false); }
  void setSelected_animated(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { setHighlighted_animated(highlighted, false); }
  void setHighlighted_animated(bool highlighted, bool animated);

  // Called as the table hands the cell out again: clears the selection and
  // the highlight. Subclasses clear their own state; the subviews stay.
  virtual void prepareForReuse();

 protected:
  // Places the content view, the labels, the picture and the accessory view.
  // Runs again when the size, the accessory, the picture or a label's text or
  // font changed, at the latest before the next paint.
  virtual void layoutSubviews();

  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  friend class TableView;

  // The line under the cell (and above it, for the first row of a grouped
  // section), set by the table.
  struct Separator {
    bool shown = false;
    QColor color;
    double leftInset = 0;
    bool topLine = false;
    bool operator==(const Separator &) const = default;
  };
  // What the layout depends on besides the subclass's own state.
  struct LayoutInputs {
    QSizeF size;
    Separator separator;
    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    View *accessoryView = nullptr;
    QSizeF accessorySize;
    QSizeF imageSize;
    QString text;
    QString detail;
    QFont textFont;
    QFont detailFont;
    bool operator==(const LayoutInputs &) const = default;
  };

  void setSeparator(const Separator &separator);
  double separatorThickness() const { return separator_.shown ? 1 : 0; }
  LayoutInputs layoutInputs() const;
  void layoutIfNeeded();
  void updateHighlight(bool animated);
  // Puts `view` in place of the background view held in `slot`, under the content.
  void replaceBackground(QPointer<View> &slot, View *view);
  void setHighlightLevel(double level);
  // The short fade of a reloaded row.
  void fadeIn();
  void stopFade();
  void paintAccessory(QPainter &painter);

  TableViewCellStyle style_;
  QString reuseIdentifier_;
  View *contentView_;
  Label *textLabel_ = nullptr;
  Label *detailTextLabel_ = nullptr;
  ImageView *imageView_ = nullptr;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  QPointer<View> accessoryView_;
  QPointer<View> backgroundView_;
  QPointer<View> selectedBackgroundView_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
  // How strongly the grey selection background shows, 0 to 1.
  double highlightLevel_ = 0;
  QVariantAnimation *highlightAnimation_ = nullptr;
  QVariantAnimation *fadeAnimation_ = nullptr;
  Separator separator_;
  LayoutInputs laidOut_;
  bool everLaidOut_ = false;
};
