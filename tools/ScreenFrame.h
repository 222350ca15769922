#pragma once

#include <QString>

#include "platform/ui/StatusBar.h"

class TitleBar;
class TitleBarDelegate;
class View;

// The frame most pushed screens start from.

// A root as large as the screen, black where it shows through the status
// bar; the screen makes it its view.
View *newScreenRoot();

// Where the title bar under the status bar ends.
inline constexpr double kTitleBarBottom = StatusBar::kHeight + 44;

// The title bar, 44 high and screen-wide, right under the status bar, added
// to parent on top of what is already there. An empty title leaves the
// label as it is. The flags are those of the TitleBar constructor.
TitleBar *addTitleBar(View *parent, TitleBarDelegate *target, const QString &title, bool showHome,
                      bool showSearch, int titlePos);
