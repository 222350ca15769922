#pragma once

#include <QImage>

class View;

namespace Extended {

// An opaque picture of the view at its bounds size, whatever its alpha.
QImage imageByRenderingView(View &view);

}  // namespace Extended
