/*
 * Renders the view with its alpha forced to 1, then restores the earlier alpha.
 */
#include "platform/ui/View.h"
#include "tools/UIView+Extended.h"

namespace Extended {

QImage imageByRenderingView(View &view) {
  const double alpha = view.alpha();
  view.setAlpha(1.0);
  QImage image = view.renderImage();
  view.setAlpha(alpha);
  return image;
}

}  // namespace Extended
