/*
 * Keeps the installed makers in one function-local static, so they exist on first use. Each
 * install replaces them all.
 */
#include "catalog/OrderChoosers.h"

namespace {
OrderChoosers::Makers &installedOrderChoosers() {
  static OrderChoosers::Makers makers;
  return makers;
}
}  // namespace

void OrderChoosers::install(Makers makers) { installedOrderChoosers() = std::move(makers); }

const OrderChoosers::Makers &OrderChoosers::makers() { return installedOrderChoosers(); }
