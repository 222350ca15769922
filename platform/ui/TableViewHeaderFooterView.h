#pragma once

#include <QString>

#include "platform/ui/View.h"

class Label;

// A section header or footer with a title on a light grey band; screens add
// their own subviews into contentView().
class TableViewHeaderFooterView : public View {
  Q_OBJECT

 public:
  explicit TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent = nullptr);

  QString reuseIdentifier() const { return reuseIdentifier_; }
  View *contentView() const { return contentView_; }
  // Made when first asked for.
  Label *textLabel();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutContent();

  QString reuseIdentifier_;
  View *contentView_;
  Label *textLabel_ = nullptr;
};
