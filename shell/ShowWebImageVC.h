#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/ViewController.h"
#include "tools/ScreenFrame.h"

class ImageView;
class Label;
class TitleBar;
class View;

// "扫码支付": a payment QR code fetched from the web, with a line asking the
// customer to scan it. The opener sets the picture's address before pushing.
class ShowWebImageVC : public PushedScreen {
  Q_OBJECT

 public:
  static constexpr double kQrSide = 150;

  explicit ShowWebImageVC(QObject *parent = nullptr);

  QString imageUrl() const { return imageUrl_; }
  void setImageUrl(const QString &address) { imageUrl_ = address; }

  TitleBar *titleBar() const { return titleBar_; }
  View *container() const;
  ImageView *qrImageView() const;
  Label *tipLabel() const;

  void inittitleBar();

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void viewDidLoad() override;

 private:
  QString imageUrl_;
  TitleBar *titleBar_ = nullptr;
  QPointer<View> container_;
  QPointer<ImageView> qrImageView_;
  QPointer<Label> tipLabel_;
};
