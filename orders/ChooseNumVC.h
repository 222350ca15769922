#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The number list one number a row ("qm0025"), paged by a load-more footer,
// narrowed by an area sheet and a number-type sheet at the bottom and by the
// title bar's search digits. A tapped number is remembered in NumberManager,
// handed with its price to the block, and the screen closes.
class ChooseNumVC : public PushedScreen,
                    public TableViewDataSource,
                    public TableViewDelegate,
                    public HttpBackDelegate,
                    public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kRetryAlertTag = 10101;
  static constexpr double kRowHeight = 50;
  static constexpr double kBottomBarHeight = 44;
  static constexpr const char *kCurrentCityKey = "currentCity";

  explicit ChooseNumVC(QObject *parent = nullptr);
  ~ChooseNumVC() override;

  // Called with {"phoneNum", "phoneNumPrice"} of the tapped number; leaving
  // by return calls nothing.
  void setBlock(std::function<void(const QVariantMap &)> block) { block_ = std::move(block); }
  const QString &productID() const { return productID_; }
  void setProductID(const QString &productID) { productID_ = productID; }

  const QVariantMap &SendDic() const { return SendDic_; }
  const QVariantMap &requestDict() const { return requestDict_; }
  // Numbers and their prices, index for index.
  const QStringList &dataArray() const { return dataArray_; }
  const QStringList &numPriceArray() const { return numPriceArray_; }
  // The last reply's areas and number types, names and codes index for index.
  const QStringList &areasData() const { return areasData_; }
  const QStringList &areasID() const { return areasID_; }
  const QStringList &typesData() const { return typesData_; }
  const QStringList &typesIdData() const { return typesIdData_; }
  const QString &searchedText() const { return searchedText_; }
  const QString &areaName() const { return areaName_; }
  const QString &areaCode() const { return areaCode_; }
  const QString &typeId() const { return typeId_; }
  int pageIndex() const { return pageIndex_; }
  bool ifFirst() const { return ifFirst_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *numberTable() const { return numberTable_; }
  RefreshFooter *footer() const { return footer_; }
  Button *btnArea() const { return btnArea_; }
  Button *btnType() const { return btnType_; }
  Button *topButton() const { return topButton_; }
  // The area or type sheet while it shows.
  QVRCommonPickerView *pickerSheet() const { return sheet_; }

  void reloadNumList();
  void footerRereshing();
  void chooseArea();
  void chooseType();
  void scrollToTop();
  // The screens' notice "提示信息" with the text and "确定".
  void showSimpleAlertView(const QString &text);

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  bool respondsToSearchAction() const override { return true; }
  void searchAction(const QString &text) override;

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void buildBottomBar(double width, double height);
  // The parameters of page 1 of the current filters and search.
  QVariantMap newListParams() const;
  void send(const QVariantMap &params);
  void readReply(const QVariantMap &reply);
  void matchCurrentCity();
  void showChoice(Button *button, const QString &title);
  void endFooterLoading();

  std::function<void(const QVariantMap &)> block_;
  QString productID_;
  QVariantMap SendDic_;
  QVariantMap requestDict_;
  QStringList dataArray_;
  QStringList numPriceArray_;
  QStringList areasData_;
  QStringList areasID_;
  QStringList typesData_;
  QStringList typesIdData_;
  QString searchedText_;
  QString areaName_;
  QString areaCode_;
  QString typeId_;
  int pageIndex_ = 1;
  bool ifFirst_ = true;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> numberTable_;
  QPointer<RefreshFooter> footer_;
  QPointer<Button> btnArea_;
  QPointer<Button> btnType_;
  QPointer<Button> topButton_;
  QPointer<QVRCommonPickerView> sheet_;
};
