#include "orders/TimeManager.h"

TimeManager &TimeManager::shareInstance() {
  // A function-local static is made once, even by two first callers.
  static TimeManager holder;
  return holder;
}
