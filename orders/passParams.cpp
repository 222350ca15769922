#include "orders/passParams.h"

passParams &passParams::sharePassParams() {
  // A function-local static is made once, even by two first callers.
  static passParams holder;
  return holder;
}
