#pragma once

#include <QString>

class TitleBar;
class View;

// The frame a tab's root screen starts from: the strip under the status bar
// dark, the title bar below it (without its return button, since a tab root
// has nowhere to return to) and a white page under the bar. Returns the bar.
TitleBar *buildTabRootFrame(View *root, const QString &title);
