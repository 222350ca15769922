#pragma once

#include <QVariantList>
#include <optional>

// Holds the home page's whole icon-grid item list for the "更多" screen,
// which shows every item, also those the home page has no room for. Each
// item is a dictionary with "name", "imgUrl" and "clickUrl". Read and
// written on the main thread.
class ModulesManager {
 public:
  // The one holder of the process, made on first use (from any thread).
  static ModulesManager &shareManager();

  // Absent until the home page builds its first icon grid.
  const std::optional<QVariantList> &modulesList() const { return modulesList_; }
  void setModulesList(const QVariantList &list) { modulesList_ = list; }
  // Back to absent, as before any grid was built (tests start from there).
  void resetModulesList() { modulesList_.reset(); }

 private:
  ModulesManager() = default;

  std::optional<QVariantList> modulesList_;
};
