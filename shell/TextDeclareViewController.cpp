#include "shell/TextDeclareViewController.h"

#include "platform/ui/View.h"
#include "tools/TabRootFrame.h"

TextDeclareViewController::TextDeclareViewController(QObject *parent) : ViewController(parent) {}

void TextDeclareViewController::viewDidLoad() {
  titleBar_ = buildTabRootFrame(view(), QStringLiteral("精选"));
}
