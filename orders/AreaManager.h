#pragma once

#include <QString>
#include <QStringList>

// The area chosen in the area list, and the areas it offers (names and ids
// index for index), kept for the whole run.
class AreaManager {
 public:
  // The one holder, made on first use.
  static AreaManager &shareInstance();

  const QStringList &areaList() const { return areaList_; }
  void setAreaList(const QStringList &list) { areaList_ = list; }
  const QString &areaName() const { return areaName_; }
  void setAreaName(const QString &name) { areaName_ = name; }
  const QStringList &areaIdList() const { return areaIdList_; }
  void setAreaIdList(const QStringList &list) { areaIdList_ = list; }
  const QString &areaId() const { return areaId_; }
  void setAreaId(const QString &areaId) { areaId_ = areaId; }

 private:
  AreaManager() = default;

  QStringList areaList_;
  QString areaName_;
  QStringList areaIdList_;
  QString areaId_;
};
