#include "shell/ModulesManager.h"

ModulesManager &ModulesManager::shareManager() {
  // A function-local static is made once, also when two threads ask first.
  static ModulesManager manager;
  return manager;
}
