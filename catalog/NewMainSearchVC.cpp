#include "catalog/NewMainSearchVC.h"

#include "platform/ui/View.h"
#include "tools/TabRootFrame.h"

NewMainSearchVC::NewMainSearchVC(QObject *parent) : ViewController(parent) {}

void NewMainSearchVC::viewDidLoad() { titleBar_ = buildTabRootFrame(view(), QStringLiteral("搜索")); }
