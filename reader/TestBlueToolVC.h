#pragma once

#include "platform/ui/ViewController.h"
#include "tools/QVRPopListViewDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class ImageView;
class TitleBar;

// "测试蓝牙": a bench page for the reader manager. "搜" searches, lets the
// agent choose a reader and reads the card once the connection attempt has
// ended, whatever its outcome; "读" reads the card of the connected reader.
// The card's photo shows in the yellow square. Opened by name only.
class TestBlueToolVC : public PushedScreen, public QVRPopListViewDelegate {
  Q_OBJECT

 public:
  explicit TestBlueToolVC(QObject *parent = nullptr);

  void seach();
  void read();

  TitleBar *titleBar() const { return titleBar_; }
  Button *searchButton() const { return searchButton_; }
  Button *readButton() const { return readButton_; }
  ImageView *iv() const { return iv_; }

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  // QVRPopListViewDelegate: the manager's own list answers the choice.
  void sureDoneWith(const QVariantMap & /*row*/) override {}

 protected:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  Button *newOrangeButton(const QString &title, double y);
  void showRecord(const QVariantMap &record);

  TitleBar *titleBar_ = nullptr;
  Button *searchButton_ = nullptr;
  Button *readButton_ = nullptr;
  ImageView *iv_ = nullptr;
};
