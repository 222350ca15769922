#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class ScrollView;
class TitleBar;

// The "更多" screen: every item of the home page's icon grid, four to a row,
// read from ModulesManager once when the view loads. A tap routes the item's
// link on this screen's navigation stack.
class MoreModuleVC : public PushedScreen, public WebViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kScrollViewTag = 2000;
  static constexpr double kCellHeight = 95;
  // The property of a cell's button that carries the item's link.
  static constexpr const char *kClickUrlProperty = "clickUrl";

  explicit MoreModuleVC(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }
  // The grid's scroll view (found by its tag); nullptr before the view loads.
  ScrollView *scrollView() const;

  // The building steps, in this order when the view loads.
  void initTitleBar();
  void initMainContentView();
  void addItem();

  // A cell's tap: routes the button's link, or says it has none.
  void btnClicked(Button *button);

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  // For a web view that has this screen as its delegate (the grid itself
  // holds none): a campus link opens the campus order on this stack instead
  // of loading; every other load goes ahead.
  bool webView_shouldStartLoadWithRequest_navigationType(WebView &webView, const WebRequest &request,
                                                         NavigationType type) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
