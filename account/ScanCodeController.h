#pragma once

#include <QPointer>

#include "platform/ui/ViewController.h"
#include "tools/ScreenFrame.h"

class CoreTextView;
class ImageView;
class Label;
class TitleBar;
class View;

// The electronic-agreement page: the branch's chat-app account to follow
// (its code picture) and the reward the agent gets for it.
class ScanCodeController : public PushedScreen {
  Q_OBJECT

 public:
  static constexpr int kContentTag = 1000;

  explicit ScanCodeController(QObject *parent = nullptr);

  View *contentView() const;
  TitleBar *titleBar() const;
  ImageView *codeImage() const;
  Label *caption() const;
  ImageView *divider() const;
  CoreTextView *notice() const;

  bool respondsToBackAction() const override { return true; }

 protected:
  void viewDidLoad() override;

 private:
  void inittitleBar();

  QPointer<View> contentView_;
  QPointer<TitleBar> titleBar_;
  QPointer<ImageView> codeImage_;
  QPointer<Label> caption_;
  QPointer<ImageView> divider_;
  QPointer<CoreTextView> notice_;
};
