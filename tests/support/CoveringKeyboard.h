#pragma once

#include <QRectF>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Keyboard.h"

// An on-screen keyboard panel over the bottom of the window while this
// lives, as a tablet's input method reports one; the test platform has none.
class CoveringKeyboard {
 public:
  explicit CoveringKeyboard(double height = 216) {
    Keyboard::setPanelSource([height] {
      return Keyboard::Panel{true,
                             QRectF(0, ScreenMetrics::height() - height, ScreenMetrics::width(), height)};
    });
  }
  ~CoveringKeyboard() { Keyboard::setPanelSource({}); }
  CoveringKeyboard(const CoveringKeyboard &) = delete;
  CoveringKeyboard &operator=(const CoveringKeyboard &) = delete;
};
