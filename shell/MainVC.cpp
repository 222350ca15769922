#include "shell/MainVC.h"

#include "platform/ui/View.h"
#include "tools/TitleBar.h"

MainVC::MainVC(QObject *parent) : ViewController(parent) {}

void MainVC::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  titleBar_ = new TitleBar(false, false, 0);
  titleBar_->setTitle(QStringLiteral("商城"));
  titleBar_->setLeftIsHiden(true);
  view()->addSubview(titleBar_);
}
