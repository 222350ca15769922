#pragma once

#include <QPointer>
#include <QVariantMap>

#include "catalog/EvaluateTableVC.h"
#include "platform/Timer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"
#include "tools/StarView.h"
#include "tools/UnderlineTabBar.h"

class Button;
class Label;
class ScrollView;
class TitleBar;

// A product's evaluations: the good rate with bars for good, neutral and bad
// evaluations, a comment of at most 100 characters with a star rating to post,
// and the three categories' lists, each made when first shown.
class ProductEvaluationVC : public PushedScreen,
                            public UnderlineTabBarDelegate,
                            public ScrollViewDelegate,
                            public TextViewDelegate,
                            public HttpBackDelegate,
                            public StarViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kMaxCommentLength = 100;
  static constexpr double kBarWidth = 150;

  explicit ProductEvaluationVC(QObject *parent = nullptr);

  // Set before the page shows: the summary ("evaluateCount",
  // "evaluateNiceCount", "evaluateNeutralCoun", "evaluateNegativeCoun") and
  // the product.
  const QVariantMap &evaluateDict() const { return evaluateDict_; }
  void setEvaluateDict(const QVariantMap &summary) { evaluateDict_ = summary; }
  const QString &productId() const { return productId_; }
  void setProductId(const QString &productId) { productId_ = productId; }

  int starCount() const { return starCount_; }

  View *evaLine_G() const { return evaLine_G_; }
  View *evaLine_N() const { return evaLine_N_; }
  View *evaLine_B() const { return evaLine_B_; }
  Label *evaNumLable_G() const { return evaNumLable_G_; }
  TextView *myTextView() const { return myTextView_; }
  Label *placeholder_lable() const { return placeholder_lable_; }
  ScrollView *mainContentView() const { return mainContentView_; }
  UnderlineTabBar *myTabbar() const { return myTabbar_; }
  StarView *starView() const { return starView_; }
  View *summaryHeader() const { return summaryHeader_; }
  EvaluateTableVC *tableVC_G() const { return tableVC_G_; }
  EvaluateTableVC *tableVC_N() const { return tableVC_N_; }
  EvaluateTableVC *tableVC_B() const { return tableVC_B_; }
  Button *submitBtn() const { return submitBtn_; }

  // Grows the bars to the summary's shares and counts the good rate up.
  void setEvaluationLine(const QVariantMap &summary);
  // Makes the list of page 1, 2 or 3 the first time; other pages have none.
  void lazyAddEvaListView(int index);
  void Taped();
  void submitEvaluation();
  void ShowProgressHUDwithMessage(const QString &text);

  // UnderlineTabBarDelegate
  void tabBar_itemDidSelectedWithIndex(UnderlineTabBar &tabBar, qint64 index) override;
  // ScrollViewDelegate
  void scrollViewDidEndDecelerating(ScrollView &scrollView) override;
  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  // TextViewDelegate
  void textViewDidBeginEditing(TextView &textView) override;
  void textViewDidChange(TextView &textView) override;
  bool textView_shouldChangeTextInRange_replacementText(TextView &textView, int location, int length,
                                                        const QString &text) override;
  void textViewDidEndEditing(TextView &textView) override;
  // StarViewDelegate
  void starView_score(StarView &starView, int score) override;
  // HttpBackDelegate
  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void cancelTimeOutAndLinkError() override;
  // TitleBarDelegate
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  void layoutSubViews();
  void buildSummary(View *page, double width);
  void setEvaluationNum(Timer &timer);
  void showEmptyComment();
  void endCommentEditing();

  QVariantMap evaluateDict_;
  QString productId_;
  int starCount_ = 5;
  // The number the good rate shows while it counts up.
  int countedRate_ = 0;
  QPointer<Timer> countTimer_;

  TitleBar *titleBar_ = nullptr;
  View *evaLine_G_ = nullptr;
  View *evaLine_N_ = nullptr;
  View *evaLine_B_ = nullptr;
  Label *evaNumLable_G_ = nullptr;
  TextView *myTextView_ = nullptr;
  Label *placeholder_lable_ = nullptr;
  ScrollView *mainContentView_ = nullptr;
  UnderlineTabBar *myTabbar_ = nullptr;
  StarView *starView_ = nullptr;
  View *summaryHeader_ = nullptr;
  QPointer<EvaluateTableVC> tableVC_G_;
  QPointer<EvaluateTableVC> tableVC_N_;
  QPointer<EvaluateTableVC> tableVC_B_;
  Button *submitBtn_ = nullptr;
};
