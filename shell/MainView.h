#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/View.h"
#include "protocol/HttpBackDelegate.h"

class ScrollView;

// The home page's scrolling list of modules. It asks the sales server for
// the modules, stacks one module view per module from top to bottom, each
// as high as its type prescribes, asks again when pulled down, and reports
// a failed request with an alert that can offer a retry.
class MainView : public View, public HttpBackDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kScrollViewTag = 10240;
  static constexpr int kErrorAlertTag = 10108;

  explicit MainView(const QRectF &frame, View *parent = nullptr);
  ~MainView() override;

  // The height of a module of that type; nothing for a type the list skips.
  static std::optional<double> heightForType(qint64 type);

  // The list's scroll view (tag 10240): the placeholder, the refresh header
  // and the module views.
  ScrollView *allScrollView() const { return allScrollView_; }

  // Removes the module views and asks for the modules again. Also what a
  // pull-down and the error alert's "重试" do.
  void sendMainUIRequest();

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  // Stacks the "datas" of the dispatcher's last reply.
  void mainPageDataProcess();
  void initHomeData(const QVariantList &modules);

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  // An alert "提示信息" with the text and the one button "确定".
  void showSimpleAlertView(const QString &text);

  // Ends the pull-to-refresh; the home page calls it when the dispatcher's
  // network alert is cancelled.
  void cancelTimeOut();

 private:
  void layoutMainView();
  void showErrorAlert(const QVariantMap &result, const QString &otherButtonTitle);
  void hideProgress();

  ScrollView *allScrollView_ = nullptr;
};
