#pragma once

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/LocationManager.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/FilterViewDelegate.h"
#include "tools/ScreenFrame.h"

class Geocoder;
class TitleBar;

// A row of the number list: two numbers side by side, each a button under a
// centred label. The buttons remember which number they show.
class PhoneNumPairCell : public TableViewCell {
  Q_OBJECT

 public:
  enum Side { Left = 0, Right = 1 };

  PhoneNumPairCell(const QString &reuseIdentifier, double screenWidth);

  Button *button(Side side) const { return buttons_[side]; }
  Label *label(Side side) const { return labels_[side]; }
  // The number's position in the screen's list.
  int numberIndex(Side side) const { return indexes_[side]; }
  void setNumberIndex(Side side, int index) { indexes_[side] = index; }
  void setSideHidden(Side side, bool hidden);

  void prepareForReuse() override;

 private:
  Button *buttons_[2] = {};
  Label *labels_[2] = {};
  int indexes_[2] = {-1, -1};
};

// Picks the phone number of a new line for a product ("qm0025"): pages of
// numbers two a row, filtered by area and number type from bottom sheets,
// searched by digits from the title bar. A tap hands the server's number map
// to the handler and closes the screen. The area list of the last reply is
// kept in the Documents file "AreaList"; the stored "currentCity" picks the
// starting area.
class ChoosePhoneNumVC : public PushedScreen,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public HttpBackDelegate,
                         public FilterViewDelegate,
                         public LocationManagerDelegate,
                         public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kTableTag = 8004;
  static constexpr int kAreaButtonTag = 8005;
  static constexpr int kTypeButtonTag = 8006;
  static constexpr int kRetryAlertTag = 10101;
  static constexpr double kRowHeight = 45;
  static constexpr double kBottomBarHeight = 44;
  static constexpr const char *kAreaListFile = "AreaList";
  static constexpr const char *kCurrentCityKey = "currentCity";

  explicit ChoosePhoneNumVC(QObject *parent = nullptr);
  ~ChoosePhoneNumVC() override;

  // Set before the screen loads; only "productId" is read.
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }
  // Called once with the chosen number map; leaving by return calls nothing.
  void setHandler(std::function<void(const QVariantMap &)> handler) { handler_ = std::move(handler); }

  const QVariantMap &requestParamsDict() const { return requestParamsDict_; }
  const QVariantList &phoneNumbers() const { return phoneNumbers_; }
  const QVariantList &areas() const { return areas_; }
  const QVariantList &types() const { return types_; }
  QString searchKey() const { return searchKey_; }
  bool isSearch() const { return isSearch_; }
  qint64 currentpageIndex() const { return currentpageIndex_; }

  TitleBar *titleBar() const { return titleBar_; }
  TableView *numberTable() const { return numberTable_; }
  RefreshFooter *footer() const { return footer_; }
  Button *areaButton() const { return areaButton_; }
  Button *typeButton() const { return typeButton_; }
  Button *topButton() const { return topButton_; }

  // The area list kept between visits; none when the file is missing or unreadable.
  static std::optional<QVariantList> readAreaList();
  static void writeAreaList(const QVariantList &areas);

  void makeSureCurrentCity();
  void startLocation();
  // Sends the page `requestParamsDict` asks for.
  void getPhoneNumbers();
  void filterBtnClicked(Button *sender);
  void btnClicked(Button *sender);
  void scrollToTop();

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;

  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  bool respondsToSearchAction() const override { return true; }
  void searchAction(const QString &text) override;

  // FilterViewDelegate
  void didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data, int type) override;

  // LocationManagerDelegate
  void locationManager_didUpdateToLocation_fromLocation(LocationManager *manager, const Location &newLocation,
                                                        const std::optional<Location> &oldLocation) override;

  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

  // The list
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void buildBottomBar(double width, double height);
  void fillSide(PhoneNumPairCell &cell, PhoneNumPairCell::Side side, int index);
  // Page 1 of a new query: the list emptied and redrawn, the request sent.
  void requestFirstPage();
  void storeCity(const QList<Placemark> &placemarks, const QString &error);
  void endFooterLoading();

  QVariantMap params_;
  std::function<void(const QVariantMap &)> handler_;
  QVariantMap requestParamsDict_;
  QVariantList phoneNumbers_;
  QVariantList areas_;
  QVariantList types_;
  QString searchKey_;
  bool isSearch_ = false;
  qint64 currentpageIndex_ = 1;
  QPointer<Button> currentSelectedBtn_;
  std::unique_ptr<LocationManager> locationManager_;
  std::unique_ptr<Geocoder> geocoder_;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> numberTable_;
  QPointer<RefreshFooter> footer_;
  QPointer<Button> areaButton_;
  QPointer<Button> typeButton_;
  QPointer<Button> topButton_;
};
