#include "account/MyQlmrVC.h"

#include "platform/ui/View.h"
#include "tools/TabRootFrame.h"

MyQlmrVC::MyQlmrVC(QObject *parent) : ViewController(parent) {}

void MyQlmrVC::viewDidLoad() { titleBar_ = buildTabRootFrame(view(), QStringLiteral("我的")); }
