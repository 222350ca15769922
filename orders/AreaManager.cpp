#include "orders/AreaManager.h"

AreaManager &AreaManager::shareInstance() {
  // A function-local static is made once, even by two first callers.
  static AreaManager holder;
  return holder;
}
