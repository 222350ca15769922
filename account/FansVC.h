#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "platform/ui/AlertViewDelegate.h"
#include "shell/SharePage.h"

class ImageView;
class Label;

// The fans invitation page a fans link opens: the agent's ID on an
// invitation card, shared to the tapped button's platform with the link's
// title, text, picture and address. Each share's outcome is reported on the
// main dispatcher; a report the network could not deliver is offered again.
class FansVC : public SharePage, public AlertViewDelegate {
  Q_OBJECT

 public:
  // The failed report's alert: "重试" sends the same report again.
  static constexpr int kReportFailureAlertTag = 10101;

  explicit FansVC(QObject *parent = nullptr);
  ~FansVC() override;

  // The fans link's pairs, set before the view loads.
  QVariantMap params() const { return params_; }
  void setParams(const QVariantMap &pairs) { params_ = pairs; }
  // The last report sent, kept for its retry.
  QVariantMap myDic() const { return myDic_; }
  void setMyDic(const QVariantMap &report) { myDic_ = report; }

  ImageView *invitation() const;
  Label *idLabel() const;

  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void viewDidLoad() override;
  void layoutContent(ScrollView *scroll) override;
  ShareContent shareContent() const override;
  QString imageAddress() const override;
  QVariantMap reportPairs() const override { return params_; }
  double captionOffset() const override { return 28; }
  void reportSent(const QVariantMap &report) override { myDic_ = report; }

 private:
  QString param(const char *key) const;

  QVariantMap params_;
  QVariantMap myDic_;
  QPointer<ImageView> invitation_;
  QPointer<Label> idLabel_;
};
