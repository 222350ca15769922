#pragma once

#include <QRectF>

#include "platform/ui/View.h"

class ImageView;

// The agent's privileges ("我的特权") in the mine tab: for now one picture
// saying they are still to come.
class MyPrivilegeView : public View {
  Q_OBJECT

 public:
  explicit MyPrivilegeView(const QRectF &frame, QWidget *parent = nullptr);
  ~MyPrivilegeView() override;

  ImageView *picture() const { return picture_; }

 private:
  ImageView *picture_ = nullptr;
};
