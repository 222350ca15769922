#include "catalog/PackManager.h"

PackManager &PackManager::shareInstance() {
  // A function-local static is made once, even by two first callers.
  static PackManager holder;
  return holder;
}
