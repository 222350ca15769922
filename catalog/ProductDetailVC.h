#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "catalog/MayYouLikeView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/ScreenFrame.h"

class TableViewCell;
class TitleBar;
class ViewController;

// The older product detail page: one scroll view holding the product's
// picture, description and price block, then one table of four sections
// (gifts, option rows, accident insurance, evaluation) whose footer is the
// recommendation strip or the button to the picture-and-text page. Built
// once from the detail reply ("qm0011"); the agent chooses in the option
// rows and buys with "立即购买". Whoever opens it gives it "params"
// ("productId", "developId") before it is shown.
class ProductDetailVC : public PushedScreen,
                        public HttpBackDelegate,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public MayYouLikeViewDelegate {
  Q_OBJECT

 public:
  enum Tag { kMainScrollTag = 2000 };
  enum Section { kGiftsSection = 0, kOptionSection = 1, kInsuranceSection = 2, kEvaluateSection = 3 };
  static constexpr double kRowHeight = 44;
  static constexpr double kBuyBarHeight = 50;
  static constexpr int kHudMs = 1000;

  explicit ProductDetailVC(QObject *parent = nullptr);
  ~ProductDetailVC() override;

  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }

  // ---- state read from the reply ----
  const QString &saveProductUrl() const { return saveProductUrl_; }
  const QString &yiWaiBaoLink() const { return yiWaiBaoLink_; }
  const QString &saveProductDesc() const { return saveProductDesc_; }
  const QString &moduleId() const { return moduleId_; }
  const QVariantMap &requestDict() const { return requestDict_; }
  const QString &allDetailUrl() const { return allDetailUrl_; }
  double offsetY() const { return offsetY_; }
  double tableViewHeight() const { return tableViewHeight_; }
  const QVariantList &gifts() const { return gifts_; }
  // The option rows of section 1: the reply's property records followed by
  // the page's own rows ("方式"; "合约", "号码"; "套餐", "号码"; "地址和套餐").
  QVariantList &propertyDictList() { return propertyDictList_; }
  const QVariantList &skuList() const { return skuList_; }
  const QVariantList &packageTypeList() const { return packageTypeList_; }
  const QVariantList &cardOrderKeyValuelist() const { return cardOrderKeyValuelist_; }
  const QVariantList &evaluateInfo() const { return evaluateInfo_; }
  const QString &giftOrInstruction() const { return giftOrInstruction_; }
  // The number of property records the reply gave ("phoneDetail"."propertyList").
  int propetryNum() const { return propetryNum_; }
  // The product's price as a number text as the reply gives it ("discountPrice"
  // or "sailPrice" by module, later the matched SKU's "discountPrice"); empty
  // counts as 0. Kept as text so that sums stay exact decimals.
  const QString &productPrice() const { return productPrice_; }
  void setProductPrice(const QString &price) { productPrice_ = price; }
  // The property name to the "propertyValueId" of its chosen value.
  QVariantMap &selectedPropetryDict() { return selectedPropetryDict_; }
  // The order fields collected on the way.
  QVariantMap &sendData() { return sendData_; }

  bool isShow() const { return isShow_; }
  bool isHaveMayYoulike() const { return isHaveMayYoulike_; }
  bool needCheckRom() const { return needCheckRom_; }
  bool needCheckColor() const { return needCheckColor_; }
  bool showYiWaibao() const { return showYiWaibao_; }
  void setShowYiWaibao(bool shown) { showYiWaibao_ = shown; }
  // The index path of the "合约" row, once that row was built.
  const std::optional<IndexPath> &myIndexPath() const { return myIndexPath_; }

  // ---- views ----
  TitleBar *titleBar() const { return titleBar_; }
  ScrollView *mainScrollView() const { return mainScroll_; }
  ImageView *productImgView() const { return productImgView_; }
  InsetsLabel *descLabel() const { return descLabel_; }
  Label *discountPrice() const { return discountPrice_; }
  CrossLineLable *sailPriceLable() const { return sailPriceLable_; }
  ImageView *ifHaveView() const { return ifHaveView_; }
  Button *shareButton() const { return shareButton_; }
  TableView *dataTable() const { return dataTable_; }
  Button *submitBtn() const { return submitBtn_; }
  View *mayYouLikeView() const { return mayYouLikeView_; }
  ScrollView *mayYouLikeContentView() const { return mayYouLikeContentView_; }
  Button *checkDetailBtn() const { return checkDetailBtn_; }
  ImageView *headImgView() const { return headImgView_; }
  ImageView *noProductImageView() const { return noProductImageView_; }

  // ---- request, reply and building ----
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void initDetailWithData(const QVariantMap &reply);
  void initProductImageView();
  void initProductDescView();
  void initPriceViewAndShareView();
  void initDataTableView();
  // Shows the picture of the address: the cached one at once, otherwise
  // fetched (http(s) only) and kept in the cache as downloaded.
  void LoadImage(const QString &address);
  void initNoProductImageView();
  void ShowProgressHUDwithMessage(const QString &text);

  // ---- the table ----
  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  // Opens or closes the gifts section.
  void showDataCell();
  // The evaluation row's detail text ("%d人评价,好评率%d%%").
  QString evaluationSummaryText() const;

  // ---- footer, share, pages ----
  void mayYouLikeView_didSelectWithClickUrl(MayYouLikeView &view, const QString &clickUrl) override;
  void checkProductDetail();
  void share();

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // ==== option choice and order ====
  // Row taps of section 1 and 3, the picker sheets, the SKU match, the
  // insurance row, the choosers and the order check. (Maintained with the
  // choice and order files.)
  QVariantList SelectProductsByPropetrys(const QStringList &codes) const;
  std::optional<QString> makeSureSkuId(const QStringList &codes) const;
  void reShowViewWithProductInfo(const QVariantMap &sku);
  // The SKU match on the values chosen so far.
  void matchChosenSku();
  // The insurance row's cell (section 2).
  TableViewCell *insuranceCell(TableView &tableView);
  void optionRowSelected(TableView &tableView, const IndexPath &indexPath);
  void evaluationRowSelected();
  void yiWaiBaoClicked(Button *box);
  void checkXieYi();
  void BuyProduct();
  // Shows the agent's choice on a section 1 row's cell, or "未选择" in grey
  // while the row has none: the table rebuilds its cells on every reload.
  void showOptionChoice(TableViewCell &cell, const QString &propertyName) const;
  // What the option rows show and what the order will cost, for the tests.
  const QString &style() const { return style_; }
  const QString &cardNum() const { return cardNum_; }
  bool selectedYiWaibao() const { return selectedYiWaibao_; }
  bool phoneHavaChoosedPackage() const { return phoneHavaChoosedPackage_; }
  bool isAlreadyHaveNum() const { return isAlreadyHaveNum_; }
  const QString &ginsengPremium() const { return ginsengPremium_; }
  const QVariantMap &netInfoDict() const { return netInfoDict_; }
  // ==== end of option choice and order ====

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  void initTitleBar();
  void initMainContView();
  void initBuyBtn();
  void writePriceTexts(const QVariantMap &product);
  void readOptionRows(const QVariantMap &reply);
  void initMayYouLikeBlock(const QList<QVariantMap> &records);
  void initCheckDetailBtn(double y);
  View *giftsHeader();
  bool onStack() const;
  void showPicture(const QImage &picture);

  QVariantMap params_;
  QString saveProductUrl_;
  QString yiWaiBaoLink_;
  QString saveProductDesc_;
  QString moduleId_;
  QVariantMap requestDict_;
  double offsetY_ = 0;
  double tableViewHeight_ = 0;
  QString allDetailUrl_;
  QVariantList gifts_;
  QVariantList propertyDictList_;
  QVariantList skuList_;
  QVariantList packageTypeList_;
  QVariantList cardOrderKeyValuelist_;
  QVariantList evaluateInfo_;
  QVariantMap selectedPropetryDict_;
  QVariantMap sendData_;
  QString giftOrInstruction_;
  QString productPrice_;

  bool isShow_ = true;
  bool isHaveMayYoulike_ = false;
  bool needCheckRom_ = false;
  bool needCheckColor_ = false;
  bool showYiWaibao_ = false;
  std::optional<IndexPath> myIndexPath_;
  int propetryNum_ = 0;

  // ==== option choice and order state ====
  bool selectedYiWaibao_ = false;
  bool phoneHavaChoosedPackage_ = false;
  bool isAlreadyHaveNum_ = false;
  QString cardNum_;
  QString style_;
  QString phoneNumPrice_;
  QString ginsengPremium_;
  QString phonePriceAfterChoosepackage_;
  QVariantMap netInfoDict_;
  // The reply's "moduleDetail" (delivery and pay choices) for the order
  // form; invalid while the reply has none.
  QVariant moduleDetail_;
  QPointer<ViewController> choosePhoneNumVC_;
  QPointer<ViewController> choosePackageVC_;
  // A section 1 row's detail text by its "propertyName", and whether it is a
  // choice (blue) rather than the grey "未选择".
  struct OptionShown {
    QString text;
    bool chosen = false;
  };
  QMap<QString, OptionShown> optionShown_;

  int optionRowNamed(const QString &propertyName) const;
  // The "propertyValueId"s chosen so far.
  QStringList chosenCodes() const;
  void showOption(const QString &propertyName, const QString &text, bool chosen = true);
  void setOptionTouches(const QString &propertyName, bool enabled);
  void reloadOptionRows();
  void showValueSheet(const QVariantMap &property);
  void valueChosen(const QVariantMap &property, const QString &name, const QString &code);
  void showPremiumOf(const QVariantMap &sku);
  void showWaySheet();
  void showSimPackageSheet();
  void openContractChooser(bool throughWay);
  void contractChosen(const QVariantMap &package, bool throughWay);
  // "period", "pkgId" and "packageName" of the order become null.
  void dropContractPackage();
  void openNumberChooser();
  void numberChosen(const QVariantMap &number);
  void openBroadbandChooser();
  void broadbandChosen(const QVariantMap &choice);
  void showDiscountPrice(const QString &amount);
  // The insurance premium when the box is ticked, otherwise nothing.
  QString tickedPremium() const;
  // The order check of the module: the text of the first thing missing, or
  // an empty text.
  QString orderRefusal() const;
  void writeOrderPrice();
  // ==== end of option choice and order state ====

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> mainScroll_;
  QPointer<ImageView> productImgView_;
  QPointer<InsetsLabel> descLabel_;
  QPointer<Label> discountPrice_;
  QPointer<CrossLineLable> sailPriceLable_;
  QPointer<ImageView> ifHaveView_;
  QPointer<Button> shareButton_;
  QPointer<TableView> dataTable_;
  QPointer<Button> submitBtn_;
  QPointer<View> mayYouLikeView_;
  QPointer<ScrollView> mayYouLikeContentView_;
  QPointer<Button> checkDetailBtn_;
  QPointer<View> headerView_;
  QPointer<ImageView> headImgView_;
  QPointer<ImageView> noProductImageView_;
};
