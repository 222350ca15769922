#include "catalog/NewMainSearchVC.h"

#include "platform/ui/View.h"
#include "tools/TitleBar.h"

NewMainSearchVC::NewMainSearchVC(QObject *parent) : ViewController(parent) {}

void NewMainSearchVC::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  titleBar_ = new TitleBar(false, false, 0);
  titleBar_->setTitle(QStringLiteral("搜索"));
  titleBar_->setLeftIsHiden(true);
  view()->addSubview(titleBar_);
}
