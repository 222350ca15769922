#pragma once

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "catalog/ProductCell.h"
#include "catalog/ProductModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// The older product list that a search opens: "商品列表", one product per
// row, pages of 20 ("qm0010") by a load-more footer, and a bottom bar that
// sorts by price, by sales (an order from a picker) and narrows by a
// category (from a picker of the reply's categories). Sorting and narrowing
// combine, each starting again at page 1. A tap hands the product's link to
// the router.
class ProductsVC : public PushedScreen,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public HttpBackDelegate {
  Q_OBJECT

 public:
  enum BarButton { kPriceButton = 0, kSalesButton = 1, kCategoryButton = 2 };
  static constexpr double kRowHeight = 95;
  static constexpr const char *kCellIdentifier = "CustomCell";

  explicit ProductsVC(QObject *parent = nullptr);
  ~ProductsVC() override;

  // Set before the page loads; "moduleId", "searchKey" and "developId" are read.
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }

  int moduleId() const { return moduleId_; }
  int pageIndex() const { return pageIndex_; }
  const QVariantMap &requestDict() const { return requestDict_; }
  const QList<ProductModel> &dataSources() const { return dataSources_; }
  // Nothing while no page has brought the categories, or a page said null.
  const std::optional<QVariantList> &typeList() const { return typeList_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *myTableView() const { return myTableView_; }
  RefreshFooter *footer() const { return footer_; }
  const QList<Button *> &btnList() const { return btnList_; }
  Button *topButton() const { return topButton_; }
  // The sheet shown for a sales order or a category, while it is up.
  QVRCommonPickerView *sortCountPickerView() const { return sortCountPickerView_; }
  QVRCommonPickerView *typePickerView() const { return typePickerView_; }

  void sortByPrice(Button *sender);
  void sortBySailCount(Button *sender);
  void sortByType(Button *sender);
  void footerRereshing();
  void scrollToTop();
  void ShowProgressHUDwithMessage(const QString &text);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  void buildBottomBar(double width, double height);
  void sendRequest();
  // A sort or a filter: page 1 of an emptied list, asked for again.
  void startFirstPage();
  void appendPage(const QVariantMap &reply);
  void endFooterLoading();
  bool onStack() const;
  void salesOrderChosen(qint64 row);
  void categoryChosen(qint64 row);

  QVariantMap params_;
  int moduleId_ = 0;
  int pageIndex_ = 1;
  QVariantMap requestDict_;
  QList<ProductModel> dataSources_;
  std::optional<QVariantList> typeList_;
  // The pickers' rows, made the first time each is opened and kept: the
  // sheet itself goes away after each answer.
  std::optional<QList<DataDictionary_back_cart_item>> sortCountRows_;
  std::optional<QList<DataDictionary_back_cart_item>> typeRows_;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> myTableView_;
  QPointer<RefreshFooter> footer_;
  QList<Button *> btnList_;
  QPointer<Button> topButton_;
  QPointer<QVRCommonPickerView> sortCountPickerView_;
  QPointer<QVRCommonPickerView> typePickerView_;
};
