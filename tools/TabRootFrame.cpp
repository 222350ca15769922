#include "tools/TabRootFrame.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "tools/TitleBar.h"

TitleBar *buildTabRootFrame(View *root, const QString &title) {
  root->setBackgroundColor(Qt::black);
  // The bar comes screen-wide at the top; it moves below the status bar.
  auto *bar = new TitleBar(false, false, 0);
  bar->setFrame(bar->frame().translated(0, StatusBar::kHeight));

  const QSizeF screen = ScreenMetrics::size();
  const double pageTop = bar->frame().bottom();
  auto *page = new View(QRectF(0, pageTop, screen.width(), screen.height() - pageTop));
  page->setBackgroundColor(Qt::white);
  root->addSubview(page);

  bar->setTitle(title);
  bar->setLeftIsHiden(true);
  root->addSubview(bar);
  return bar;
}
