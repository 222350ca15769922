#pragma once

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "catalog/BrandChooseBar.h"
#include "catalog/ProductCell.h"
#include "catalog/ProductGridCell.h"
#include "catalog/ProductModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class PanGestureRecognizer;
class TitleBar;

// The products of one business module, or those found for a search key, in
// pages of 20 ("qm0010"): sorted by time, price or sales, narrowed by a
// category from a slide-in bar, searched again from the title bar, shown as a
// grid of two cards per row or as one product per row. A tap hands the
// product's link to the router.
class ProductsListVC : public PushedScreen,
                       public TableViewDataSource,
                       public TableViewDelegate,
                       public HttpBackDelegate,
                       public BrandChooseBarDelegate {
  Q_OBJECT

 public:
  static constexpr int kTitleBarTag = 3005;
  static constexpr double kBarWidth = 220;
  static constexpr double kContentOffset = -220;
  static constexpr double kContentMinOffset = -160;
  static constexpr double kMoveAnimationDuration = 0.3;
  // The user default that marks grid pictures whose download has started.
  static constexpr const char *kNowLoadKey = "NowLoad";

  enum SortTab { kTimeTab = 0, kPriceTab = 1, kSalesTab = 2, kCategoryTab = 3 };

  explicit ProductsListVC(QObject *parent = nullptr);
  ~ProductsListVC() override;

  // Set before the page loads: "moduleId", "searchKey", "developId"; the
  // whole map also travels in the request's "expand".
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }

  const QVariantMap &webRequestDict() const { return webRequestDict_; }
  const QList<ProductModel> &productsList() const { return productsList_; }
  const QVariantList &typeList() const { return typeList_; }
  int currentPage() const { return currentPage_; }
  int moduleId() const { return moduleId_; }
  bool isTdLayout() const { return isTdLayout_; }
  bool sideBarShowing() const { return sideBarShowing_; }
  double currentTranslate() const { return currentTranslate_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *productsTable() const { return productsTable_; }
  RefreshFooter *footer() const { return footer_; }
  BrandChooseBar *brandBar() const { return brandBar_; }
  ImageView *noContentImageView() const { return noContentImageView_; }
  const QList<Button *> &btnList() const { return btnList_; }
  Button *layoutButton() const { return layoutButton_; }
  Button *topButton() const { return topButton_; }

  void sendWebRequest();
  // One page of a successful reply: its products appended, its categories
  // given to the bar, the next page number; an empty page only says so.
  void appendPage(const QVariantMap &reply);
  void getNextPage();
  void ShowProgressHUDwithMessage(const QString &text);

  void timeByCount(Button *sender);
  void sortByPrice(Button *sender);
  void sortBySailCount(Button *sender);
  void sortByType(Button *sender);
  void changeLayout(Button *sender);
  void scrollToTop();

  void initBrandChooseView();
  void moveAnimationWithDirection_duration(int direction, double seconds);
  void handelPan(PanGestureRecognizer &pan);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  bool respondsToSearchAction() const override { return true; }
  void searchAction(const QString &text) override;

  // BrandChooseBarDelegate
  void brandChooseBar_didSelectedRowAtIndex(BrandChooseBar &bar, qint64 row) override;

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  void scrollViewDidEndDecelerating(ScrollView &scrollView) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void buildSortBar(double width);
  // Sort tabs: the flag's state decides which of the two orders goes out.
  void sortTapped(SortTab tab, const QString &whenSet, const QString &whenClear);
  // A new query: page 1, an empty list, the request sent.
  void startNewQuery();
  void resetToFirstPage();
  void showEmptyPicture();
  void endFooterLoading();
  void openLink(const QString &link);
  void keepClearOfTabBar();

  ProductGridCell *gridCellForRow(TableView &tableView, int row);
  void fillCard(ProductGridCell &cell, ProductGridCell::Side side, int index);
  // The grid picture of product `index`: from the cache, the download under
  // way, or a new download marked in "NowLoad".
  void showGridPicture(ProductGridCell &cell, ProductGridCell::Side side, int index);

  QVariantMap params_;
  QVariantMap webRequestDict_;
  QList<ProductModel> productsList_;
  QVariantList typeList_;
  int currentPage_ = 1;
  int moduleId_ = 0;

  bool isTdLayout_ = true;
  bool sortSelected_[3] = {true, false, false};
  bool sideBarShowing_ = false;
  double currentTranslate_ = 0;
  bool clearOfTabBar_ = false;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> productsTable_;
  QPointer<RefreshFooter> footer_;
  QPointer<BrandChooseBar> brandBar_;
  QPointer<ImageView> noContentImageView_;
  QList<Button *> btnList_;
  QPointer<Button> layoutButton_;
  QPointer<Button> topButton_;
};
