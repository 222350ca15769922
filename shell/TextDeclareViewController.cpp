#include "shell/TextDeclareViewController.h"

#include "platform/ui/View.h"
#include "tools/TitleBar.h"

TextDeclareViewController::TextDeclareViewController(QObject *parent) : ViewController(parent) {}

void TextDeclareViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  titleBar_ = new TitleBar(false, false, 0);
  titleBar_->setTitle(QStringLiteral("精选"));
  titleBar_->setLeftIsHiden(true);
  view()->addSubview(titleBar_);
}
