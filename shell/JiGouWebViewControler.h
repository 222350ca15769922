#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/ViewController.h"
#include "tools/ScreenFrame.h"

class TitleBar;
class WebView;

// The "加入机构" page of the web site under the screen's own title bar.
// Its opener pushes it with the bottom bar hidden. A failed load shows
// nothing.
class JiGouWebViewControler : public PushedScreen {
  Q_OBJECT

 public:
  explicit JiGouWebViewControler(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }
  WebView *webView() const;
  QString URL() const { return URL_; }

  bool respondsToBackAction() const override { return true; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
  QPointer<WebView> webView_;
  QString URL_;
};
