#include "account/SettingVC.h"

#include "platform/ui/View.h"
#include "tools/TitleBar.h"

SettingVC::SettingVC(QObject *parent) : ViewController(parent) {}

void SettingVC::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  titleBar_ = new TitleBar(false, false, 0);
  titleBar_->setTitle(QStringLiteral("工具"));
  titleBar_->setLeftIsHiden(true);
  view()->addSubview(titleBar_);
}
