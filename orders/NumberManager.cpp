#include "orders/NumberManager.h"

NumberManager &NumberManager::shareInstance() {
  // A function-local static is made once, even by two first callers.
  static NumberManager holder;
  return holder;
}
