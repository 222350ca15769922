#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "campus/SearchFitterView.h"
#include "campus/SearchFitterViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// "工单查询": campus broadband work orders looked up by order number, ID
// number, phone number or broadband device number ("qm0052"). Each order
// found is a section that a tap on its heading opens to its creation time,
// accepting phone number, broadband account and progress. Which sections
// are open is kept by section number across searches.
class SchoolBandQueryVC : public PushedScreen,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public HttpBackDelegate,
                          public SearchFitterViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kTableHeaderHeight = 186;
  static constexpr double kFormHeight = 175;
  static constexpr double kSectionHeaderHeight = 60;
  static constexpr double kRowHeight = 44;
  static constexpr int kRowsPerOrder = 4;
  static constexpr int kNoticeMs = 1000;
  // The tags of a row's two labels.
  static constexpr int kCaptionTag = 201;
  static constexpr int kValueTag = 202;
  // The tags of a heading's title and arrow.
  static constexpr int kHeadingTitleTag = 211;
  static constexpr int kHeadingArrowTag = 212;

  static QString openArrow() { return QStringLiteral("btn_content_up_n"); }
  static QString closedArrow() { return QStringLiteral("btn_content_down_n"); }

  explicit SchoolBandQueryVC(QObject *parent = nullptr);
  ~SchoolBandQueryVC() override;

  View *mainView() const { return mainView_; }
  TableView *mainTable() const { return mainTable_; }
  SearchFitterView *searchFitterView() const { return searchFitterView_; }
  TitleBar *titleBar() const { return titleBar_; }
  const QVariantList &orderList() const { return orderList_; }
  const QVariantMap &showDic() const { return showDic_; }
  bool isOpen(int section) const;
  // The heading the table shows over the section, once it has laid it out.
  View *headingView(int section) const { return headings_.value(section).data(); }

  // What the order's rows show, top to bottom: {caption, value}.
  static QList<std::pair<QString, QString>> rowsOf(const QVariantMap &order);

  void ShowProgressHUDwithMessage(const QString &text);

  // SearchFitterViewDelegate
  void searchBtnAction() override;
  void resetBtnAction() override;
  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }

  // The table
  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  // Opens or closes the order of this section.
  void toggleSection(int section);
  View *headingFor(int section);

  QVariantList orderList_;
  QVariantMap showDic_;
  QMap<int, QPointer<View>> headings_;  // the latest made per section; the table owns them

  TitleBar *titleBar_ = nullptr;
  QPointer<View> mainView_;
  QPointer<TableView> mainTable_;
  QPointer<SearchFitterView> searchFitterView_;
};
