#include "shell/MainVC.h"

#include "platform/ui/View.h"
#include "tools/TabRootFrame.h"

MainVC::MainVC(QObject *parent) : ViewController(parent) {}

void MainVC::viewDidLoad() { titleBar_ = buildTabRootFrame(view(), QStringLiteral("商城")); }
