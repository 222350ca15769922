/*
 * Builds a tab root's frame: a black root, a white page starting at kTitleBarBottom and a title
 * bar with its return button hidden.
 */
#include "tools/TabRootFrame.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/View.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

TitleBar *buildTabRootFrame(View *root, const QString &title) {
  root->setBackgroundColor(Qt::black);
  const QSizeF screen = ScreenMetrics::size();
  auto *page = new View(QRectF(0, kTitleBarBottom, screen.width(), screen.height() - kTitleBarBottom));
  page->setBackgroundColor(Qt::white);
  root->addSubview(page);

  // Added after the page, so the bar lies above it.
  TitleBar *bar = addTitleBar(root, nullptr, title, false, false, 0);
  bar->setLeftIsHiden(true);
  return bar;
}
