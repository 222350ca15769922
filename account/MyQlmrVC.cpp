#include "account/MyQlmrVC.h"

#include "platform/ui/View.h"
#include "tools/TitleBar.h"

MyQlmrVC::MyQlmrVC(QObject *parent) : ViewController(parent) {}

void MyQlmrVC::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  titleBar_ = new TitleBar(false, false, 0);
  titleBar_->setTitle(QStringLiteral("我的"));
  titleBar_->setLeftIsHiden(true);
  view()->addSubview(titleBar_);
}
