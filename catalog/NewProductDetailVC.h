#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "catalog/EvaluateCell.h"
#include "catalog/MayYouLikeView.h"
#include "catalog/NewOldUserFiitterView.h"
#include "catalog/OrderChoosers.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/MyHeader.h"
#include "tools/ScreenFrame.h"

class Button;
class GestureRecognizer;
class ImageView;
class Label;
class TableView;
class TitleBar;
class WebView;

// One product of the catalogue, opened by the router with the query of the
// product's link: built once from the detail reply ("qm0011") as blocks
// stacked in one scroll view (pictures, description and price, gifts, option
// rows, evaluation, recommendations, the pull-up hint and, once scrolled to,
// the picture-and-text web page), and keeping the agent's choices until the
// order is handed over. Every block keeps its tag, but the page reaches its
// blocks through its own members: a value button takes the value's id as its
// tag, and any id may equal a block's.
class NewProductDetailVC : public PushedScreen,
                           public HttpBackDelegate,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public MyHeaderDelegate,
                           public MayYouLikeViewDelegate,
                           public NewOldUserFiitterViewDelegate,
                           public WebViewDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kMainScrollTag = 2000,
    kBuyButtonTag = 2002,
    kPriceLabelTag = 2003,
    kListPriceLabelTag = 2004,
    kStockBadgeTag = 2005,
    kGiftsTableTag = 2006,
    kColourRowTag = 2007,
    kSecondOptionRowTag = 2008,
    kWayRowTag = 2009,
    kNumberRowTag = 2010,
    kInsuranceTag = 2011,
    kEvaluateTag = 2012,
    kRecommendTag = 2013,
    kPullHintTag = 2014,
    kSimPackageRowTag = 2015,
    kBroadbandRowTag = 2016,
    kWebViewTag = 2017,
    kNewOldUserTag = 2018,
    kZoomTag = 10000,
  };
  static constexpr double kBuyBarHeight = 50;
  static constexpr double kGiftRowHeight = 44;
  static constexpr double kPagerHeight = 200;
  static constexpr double kPriceBlockHeight = 56;
  static constexpr double kMinRowHeight = 90;
  static constexpr double kMoveDuration = 0.3;
  // How far below the pull-up hint the visible area must reach before the
  // picture-and-text page loads.
  static constexpr double kWebThreshold = 80;
  // How long the web page's height keeps following its content after its
  // first finished load.
  static constexpr int kFollowWebHeightMs = 2000;

  explicit NewProductDetailVC(QObject *parent = nullptr);
  ~NewProductDetailVC() override;

  // The product link's query; read: "productId", "developId".
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }

  // Page state shared by every block of the page.
  const QString &skuId() const { return skuId_; }
  void setSkuId(const QString &skuId) { skuId_ = skuId; }
  const QString &moduleId() const { return moduleId_; }
  const QVariantMap &productDetailDict() const { return productDetailDict_; }
  const QVariantMap &httpRequestDict() const { return httpRequestDict_; }
  const QVariantList &skuList() const { return skuList_; }
  QStringList &selectedPropetryList() { return selectedPropetryList_; }
  const QVariantMap &productInfo() const { return productInfo_; }
  void setProductInfo(const QVariantMap &info) { productInfo_ = info; }
  const QVariantMap &phoneNumberInfoDict() const { return phoneNumberInfoDict_; }
  void setPhoneNumberInfoDict(const QVariantMap &info) { phoneNumberInfoDict_ = info; }
  const QVariantMap &packageInfoDict() const { return packageInfoDict_; }
  void setPackageInfoDict(const QVariantMap &info) { packageInfoDict_ = info; }
  const QVariantMap &broadbandInfoDict() const { return broadbandInfoDict_; }
  void setBroadbandInfoDict(const QVariantMap &info) { broadbandInfoDict_ = info; }
  const QVariantMap &SIMPackageInfoDict() const { return SIMPackageInfoDict_; }
  void setSIMPackageInfoDict(const QVariantMap &info) { SIMPackageInfoDict_ = info; }
  QVariantMap &commitOrderDict() { return commitOrderDict_; }
  Button *selectedColorBtn() const { return selectedColorBtn_; }
  Button *selectedMemoryBtn() const { return selectedMemoryBtn_; }
  Button *onlyPhoneBtn() const { return onlyPhoneBtn_; }
  Button *contractBtn() const { return contractBtn_; }
  const QStringList &imgUrls() const { return imgUrls_; }

  double offsetY() const { return offset_Y_; }
  double lastpropetryLocation() const { return lastpropetryLocation_; }
  double giftsHeight() const { return giftsHeight_; }
  bool ifNeedCheckPhoneNumber() const { return ifNeedCheckPhoneNumber_; }
  bool ifAlreadyHavaWebView() const { return ifAlreadyHavaWebView_; }
  int pingjiaFlag() const { return pingjiaFlag_; }
  // The accident insurance: ticked, and the premium it adds to the order
  // (0 while not ticked).
  bool joinVixDrennic() const { return joinVixDrennic_; }
  float ginsengPremium() const { return ginsengPremium_; }
  // The layout of the one evaluation shown on the page, once one has come.
  const std::shared_ptr<EvaluateCellFrame> &firstframe() const { return firstframe_; }
  // The gifts table's heading, once the table asked for it.
  MyHeader *giftsHeader() const;

  TitleBar *titleBar() const { return titleBar_; }
  ScrollView *mainScrollView() const { return mainScroll_; }
  // The page's block made with the tag (the first row of its kind), or nothing.
  View *blockWithTag(int tag) const;

  // Requests and replies.
  void sendHttpRequest();
  void sendOneGoodevaRequest(const QString &productType);
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void initDetailWithData(const QVariantMap &reply);
  void initNoProductImageView();
  void ShowProgressHUDwithMessage(const QString &text);

  // Blocks, in building order.
  void initProductDetailImagesWithArray(const QStringList &addresses);
  void initProductDescriptionWithDesc(const QString &text);
  void initPriceAndShareView();
  void initTableViewWithGifts(int giftCount);
  void initViewWithPropetryDict(const QVariantMap &property);
  void initViewWithPropetryDict_withPropetryOrOptions(const QVariantMap &record, int code);
  void removePhoneNumberModule();
  void initEvaluateView();
  void initMayYouLikeView();
  void initPullForMoreView();
  // The broadband user form of module 1021, below the option rows.
  void initNewOrOldFitterView(int productDetailType);
  void moveAnimationWithDirection_duration(int direction, double seconds);

  // Pictures.
  void tap(GestureRecognizer &recognizer);
  void showImageDetailWithImage(const QImage &image);

  // The SKU: a value of the colour row or of the second row chosen, the
  // SKUs holding every one of the given value ids, and the chosen SKU shown.
  void colorBtnClicked(Button *sender);
  void memoryBtnClicked(Button *sender);
  QVariantList SelectProductsByPropetrys(const QStringList &ids) const;
  void makeSureProductByPropetrys();
  void makeSureProduct();
  // The "skuId" of the one SKU with these ids; nothing when none or several.
  std::optional<QString> makeSureSkuId(const QStringList &ids) const;
  void reViewProductInfo();

  // The accident insurance row, shown while the chosen SKU has a premium.
  void initAccidentInsuranceView();
  void removeAccidentInsuranceView();
  void insurancebtnClicked(Button *sender);

  // The option rows open the order choosers; what each hands back is kept
  // and shown on the row that opened it.
  void phoneBuyTypeChoose(Button *sender);
  void chooseContract(Button *sender);
  void choosePhoneNumber(Button *sender);
  void chooseSIMPackage(Button *sender);
  void chooseAreaAndPackage(Button *sender);
  void contractPackageChosen(Button *sender, const QVariantMap &package);
  void phoneNumberChosen(Button *sender, const QVariantMap &number);
  void simPackageChosen(Button *sender, const QVariantMap &package);
  void areaAndPackageChosen(Button *sender, const QVariantMap &choice);
  // The order check of the product's module: writes commitOrderDict, or
  // shows what is missing and answers false.
  bool checkData();
  // "立即购买": the checked order goes to the order form under "ProductInfo".
  void submitOrder(Button *sender);
  void evaluateBtnClicked();
  void share();

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  // Forgets the choices and pops the page.
  void backAction() override;

  // The gifts table.
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void myHeaderDidSelectedHeader(MyHeader &header) override;

  // The main scroll view.
  void scrollViewDidScroll(ScrollView &scrollView) override;
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;

  // The broadband user form: the identity-code buttons ask for nothing here;
  // a change of segments moves the evaluation, recommendation and hint
  // blocks down (index 0) or up (index 1) by one segment row.
  void didClickGetIdentityBtn(Button *sender) override;
  void didClickSureIdentityBtn(Button *sender) override;
  void segmentAction(SegmentedControl *sender) override;

  // Recommendation tiles.
  void mayYouLikeView_didSelectWithClickUrl(MayYouLikeView &view, const QString &clickUrl) override;

  // The picture-and-text page.
  void webViewDidFinishLoad(WebView &webView) override;
  // The web page's content grew or shrank to this height.
  void webContentHeightChanged(double height);
  bool followsWebHeight() const { return followWebHeight_; }

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  // The colour of a "#rrggbb" text, as the page's blocks are painted.
  static QColor detailHex(const char *text);
  // A property record as the detail reply gives one, for the rows the page
  // adds of its own: the row's title and, when given, its button's text.
  static QVariantMap propertyRecord(const char *name, const char *value = nullptr);

  void initTitleBar();
  void initMainContView();
  void initBuyBtn();
  void setContentHeight();
  OrderChoosers::Chosen whenChosen(Button *sender,
                                   void (NewProductDetailVC::*store)(Button *, const QVariantMap &));
  void writePriceTexts();
  // One value of a row chosen, `chosen` being that row's chosen button.
  void chooseValue(QPointer<Button> &chosen, Button *touched);
  Button *createPropetrtButton();
  // The member keeping the option row made with the tag; nothing for other tags.
  QPointer<View> *optionRow(int tag);
  // Moves the evaluation block and what follows it under `next`.
  void restackBelow(double next);
  void placeWebUnderHint();
  // The one removal of a row from the page (the number row, the insurance
  // row): takes the block off, moves every block below it up by its height,
  // puts the web page under the pull-up hint and shrinks the content by as much.
  void removeBlock(QPointer<View> &block);
  // The views the gifts' opening and closing move.
  QList<View *> blocksBelowGifts() const;
  bool giftsClosed() const;
  QList<QVariantMap> shownGifts() const;
  // Whether the page still stands on a navigation stack.
  bool onStack() const;
  void askWebHeight();

  QVariantMap params_;
  QString skuId_;
  QString moduleId_;
  QVariantMap productDetailDict_;
  QVariantMap httpRequestDict_;
  QMap<int, QPointer<MyHeader>> sectionDict_;
  QVariantList skuList_;
  QStringList selectedPropetryList_;
  QVariantMap productInfo_;
  QVariantMap phoneNumberInfoDict_;
  QVariantMap packageInfoDict_;
  QVariantMap broadbandInfoDict_;
  QVariantMap SIMPackageInfoDict_;
  QVariantMap commitOrderDict_;
  QPointer<Button> selectedColorBtn_;
  QPointer<Button> selectedMemoryBtn_;
  QPointer<Button> onlyPhoneBtn_;
  QPointer<Button> contractBtn_;
  QStringList imgUrls_;

  double offset_Y_ = 0;
  double lastpropetryLocation_ = 0;
  double giftsHeight_ = 0;
  bool ifNeedCheckPhoneNumber_ = false;
  bool ifAlreadyHavaWebView_ = false;
  float ginsengPremium_ = 0;
  bool joinVixDrennic_ = false;
  std::shared_ptr<EvaluateCellFrame> firstframe_;
  int pingjiaFlag_ = 0;

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> mainScroll_;
  QPointer<Button> buyButton_;
  QPointer<Label> priceLabel_;
  QPointer<Label> listPriceLabel_;
  QPointer<ImageView> stockBadge_;
  QPointer<TableView> giftsTable_;
  QPointer<View> colourRow_;
  QPointer<View> secondOptionRow_;
  QPointer<View> wayRow_;
  QPointer<View> numberRow_;
  QPointer<View> simPackageRow_;
  QPointer<View> broadbandRow_;
  QPointer<View> insuranceRow_;
  QPointer<View> evaluateBlock_;
  QPointer<View> recommendBlock_;
  QPointer<View> pullHint_;
  QPointer<NewOldUserFiitterView> newOldUserView_;
  QPointer<WebView> webView_;
  QPointer<View> zoomView_;
  QPointer<ImageView> zoomImage_;
  QPointer<ImageView> noProductImageView_;
  bool followWebHeight_ = false;
  bool webFinishedOnce_ = false;
};
