/*
 * A function-local static gives a single instance, made on the first call.
 */
#include "shell/ProDuctShareManager.h"

ProDuctShareManager &ProDuctShareManager::shareInstance() {
  static ProDuctShareManager instance;
  return instance;
}
