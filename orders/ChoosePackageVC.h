#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/NavTabStripDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"

class Button;
class Label;
class NavTabStrip;
class ScrollView;
class TitleBar;

// "套餐选择": the contract package of the product being ordered. The cost
// tiers the server offers ("qm0024") sit in a tab strip; a package of the
// tier and a contract period are picked from bottom sheets, with their
// details shown. The chosen package's modes go to PackManager; "保存" pops
// the screen and hands the choice to the block.
class ChoosePackageVC : public PushedScreen,
                        public HttpBackDelegate,
                        public NavTabStripDelegate,
                        public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kRetryAlertTag = 10101;
  static constexpr double kContentHeight = 600;

  explicit ChoosePackageVC(QObject *parent = nullptr);
  ~ChoosePackageVC() override;

  // "skuId", "productId" and "moduleId" of the product; set before the push.
  const QVariantMap &attributes() const { return attributes_; }
  void setAttributes(const QVariantMap &attributes) { attributes_ = attributes; }
  // Receives {"_lowCost", "period", "packTypeName", "pkgId", "totalPrice"} on
  // a successful save; a missing value leaves out its key and every later one.
  void setBlock(std::function<void(const QVariantMap &)> block) { block_ = std::move(block); }

  // The first request, sent again by "重试".
  const QVariantMap &SendDic() const { return sendDic_; }
  const QList<QVariantMap> &dataSources() const { return dataSources_; }
  const QStringList &packStyleData() const { return packStyleData_; }
  const QStringList &packIdData() const { return packIdData_; }
  const QList<QVariantMap> &pMonthData() const { return pMonthData_; }
  const QStringList &periodData() const { return periodData_; }
  const QStringList &costsData() const { return costsData_; }
  QString lowCost() const { return lowCost_; }
  QString packTypeName() const { return packTypeName_; }
  QString packId() const { return packId_; }
  QString timeStyle() const { return timeStyle_; }
  QString totalPrice() const { return totalPrice_; }

  TitleBar *titleBar() const { return titleBar_; }
  NavTabStrip *tabStrip() const { return tabStrip_; }
  ScrollView *scrollView() const { return scrollView_; }
  Button *packageRow() const { return packageRow_; }
  Button *periodRow() const { return periodRow_; }
  Button *saveButton() const { return saveButton_; }
  Label *packageValueLabel() const { return packageValue_; }
  Label *periodValueLabel() const { return periodValue_; }
  Label *voiceTitleLabel() const { return voiceTitle_; }
  Label *voiceLabel() const { return voice_; }
  Label *flowLabel() const { return flow_; }
  Label *messageLabel() const { return message_; }
  Label *beyondFeeLabel() const { return beyondFee_; }
  Label *totalPriceLabel() const { return totalPriceValue_; }
  Label *firstMonthLabel() const { return firstMonth_; }
  Label *monthlyLabel() const { return monthly_; }
  // The sheet open now, if any.
  QVRCommonPickerView *pickerSheet() const { return sheet_; }

  void choosePackage();
  void chooseTimeStyle();
  void saveClicked();
  void ShowProgressHUDwithMessage(const QString &text);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // NavTabStripDelegate
  void navTabStrip_itemDidSelectWithIndex(NavTabStrip &strip, int index) override;

  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void buildPackageBlock(View *content, double width, double &y);
  void buildPeriodBlock(View *content, double width, double &y);
  void refresh();
  void packageConfirmed(qint64 row);
  void periodConfirmed(qint64 row);
  void createTabStrip();
  QVariantMap resultDictionary() const;

  QVariantMap attributes_;
  std::function<void(const QVariantMap &)> block_;

  QVariantMap sendDic_;
  QList<QVariantMap> packageTypes_;
  QVariantMap defautData_;
  QList<QVariantMap> dataSources_;
  QStringList packStyleData_;
  QStringList packIdData_;
  QList<QVariantMap> pMonthData_;
  QStringList periodData_;
  QStringList costsData_;
  QStringList validLowCost_;
  QString lowCost_;
  QString packTypeName_;
  QString packId_;
  QString timeStyle_;
  QString totalPrice_;

  TitleBar *titleBar_ = nullptr;
  NavTabStrip *tabStrip_ = nullptr;
  ScrollView *scrollView_ = nullptr;
  Button *packageRow_ = nullptr;
  Button *periodRow_ = nullptr;
  Button *saveButton_ = nullptr;
  Label *packageValue_ = nullptr;
  Label *periodValue_ = nullptr;
  Label *voiceTitle_ = nullptr;
  Label *voice_ = nullptr;
  Label *flow_ = nullptr;
  Label *message_ = nullptr;
  Label *beyondFee_ = nullptr;
  Label *totalPriceValue_ = nullptr;
  Label *firstMonth_ = nullptr;
  Label *monthly_ = nullptr;
  QPointer<QVRCommonPickerView> sheet_;
};
