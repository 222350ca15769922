#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The area chosen in the area list, and the areas it offers (names and ids
// index for index), kept for the whole run. An area's name or id may itself
// be empty, so "nothing chosen" is kept apart from an empty text.
class AreaManager {
 public:
  // The one holder, made on first use.
  static AreaManager &shareInstance();

  const QStringList &areaList() const { return areaList_; }
  void setAreaList(const QStringList &list) { areaList_ = list; }
  QString areaName() const { return areaName_.value_or(QString()); }
  bool hasAreaName() const { return areaName_.has_value(); }
  // std::nullopt clears it.
  void setAreaName(const std::optional<QString> &name) { areaName_ = name; }
  const QStringList &areaIdList() const { return areaIdList_; }
  void setAreaIdList(const QStringList &list) { areaIdList_ = list; }
  QString areaId() const { return areaId_.value_or(QString()); }
  bool hasAreaId() const { return areaId_.has_value(); }
  // std::nullopt clears it.
  void setAreaId(const std::optional<QString> &areaId) { areaId_ = areaId; }

 private:
  AreaManager() = default;

  QStringList areaList_;
  std::optional<QString> areaName_;
  QStringList areaIdList_;
  std::optional<QString> areaId_;
};
