#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/HeaderAccordion.h"
#include "tools/ScreenFrame.h"

class TitleBar;

// "订单详情": the orders the search form's terms find ("qm0021"), one
// section per order under a heading with its code. A section opens to the
// order's details; only one is open at a time. A detail that names a page
// opens it in the in-app browser.
class SearchOrderVC : public PushedScreen,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public HttpBackDelegate,
                      public MyHeaderDelegate,
                      public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 35;
  static constexpr int kRetryAlertTag = 10101;
  static constexpr int kNoticeMs = 1000;
  // What a detail that names a page shows in place of its address.
  static QString linkText() { return QStringLiteral("点击查看详情"); }

  explicit SearchOrderVC(QObject *parent = nullptr);
  ~SearchOrderVC() override;

  // The search terms, set by the form before the push.
  void setOrderCode(const QString &code) { orderCode_ = code; }
  void setReceiverPhoneNum(const QString &phone) { receiverPhoneNum_ = phone; }
  void setCertNum(const QString &cert) { certNum_ = cert; }

  // The request's parameters, sent again by "重试".
  const QVariantMap &SendDic() const { return sendDic_; }
  const QStringList &orderCodesList() const { return orderCodesList_; }
  // Per order, its details, each {"name", "value"}.
  const QList<QVariantList> &detailsList() const { return detailsList_; }
  const HeaderAccordion::Headers &sectionDict() const { return sectionDict_; }
  TableView *mytable() const { return mytable_; }
  TitleBar *titleBar() const { return titleBar_; }

  void ShowProgressHUDwithMessage(const QString &text);

  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  // AlertViewDelegate
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  // MyHeaderDelegate
  void myHeaderDidSelectedHeader(MyHeader &header) override;
  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // The table
  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void sendSearch();
  QVariantMap detailAt(const IndexPath &indexPath) const;

  QString orderCode_;
  QString receiverPhoneNum_;
  QString certNum_;
  QVariantMap sendDic_;
  QStringList orderCodesList_;
  QList<QVariantList> detailsList_;
  HeaderAccordion::Headers sectionDict_;

  TitleBar *titleBar_ = nullptr;
  QPointer<TableView> mytable_;
};
