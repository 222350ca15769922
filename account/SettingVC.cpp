#include "account/SettingVC.h"

#include "platform/ui/View.h"
#include "tools/TabRootFrame.h"

SettingVC::SettingVC(QObject *parent) : ViewController(parent) {}

void SettingVC::viewDidLoad() { titleBar_ = buildTabRootFrame(view(), QStringLiteral("工具")); }
