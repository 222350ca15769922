#include "tools/TabRootFrame.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

TitleBar *buildTabRootFrame(View *root, const QString &title) {
  const QSizeF screen = ScreenMetrics::size();
  const double top = StatusBar::kHeight;
  constexpr double kBarHeight = 44.0;
  root->setBackgroundColor(Qt::black);

  auto *page = new View(QRectF(0, top + kBarHeight, screen.width(), screen.height() - top - kBarHeight));
  page->setBackgroundColor(Qt::white);
  root->addSubview(page);

  auto *bar = new TitleBar(false, false, 0);
  bar->setFrame(QRectF(0, top, screen.width(), kBarHeight));
  bar->setTitle(title);
  bar->setLeftIsHiden(true);
  root->addSubview(bar);
  return bar;
}
