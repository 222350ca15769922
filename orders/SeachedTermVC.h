#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/TextField.h"
#include "tools/ScreenFrame.h"

class Button;
class TextField;
class TitleBar;

// "订单查询": the order code, the receiver's phone number and the
// customer's ID number to look orders up by. "搜索" opens the details of
// what they find; the form keeps its texts for the next search.
class SeachedTermVC : public PushedScreen, public TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kFieldHeight = 44;
  static constexpr double kButtonHeight = 33;
  static constexpr int kNoticeMs = 1000;

  explicit SeachedTermVC(QObject *parent = nullptr);
  ~SeachedTermVC() override;

  TextField *orderCode() const { return orderCode_; }
  TextField *receiverPhoneNum() const { return receiverPhoneNum_; }
  TextField *certNum() const { return certNum_; }
  Button *searchButton() const { return searchButton_; }
  TitleBar *titleBar() const { return titleBar_; }

  void layoutSubView();
  // Ends editing in all three fields.
  void tap();
  void searchedClicked();
  void ShowProgressHUDwithMessage(const QString &text);

  // TextFieldDelegate
  bool textFieldShouldReturn(TextField &field) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  TextField *addField(double y, const QString &placeholder);

  TitleBar *titleBar_ = nullptr;
  QPointer<TextField> orderCode_;
  QPointer<TextField> receiverPhoneNum_;
  QPointer<TextField> certNum_;
  Button *searchButton_ = nullptr;
};
