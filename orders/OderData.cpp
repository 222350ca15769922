/*
 * Produces twenty fake order maps over one fixed field list, each value being the field name
 * followed by the record's index, such as "custName0" in the first.
 */
#include "orders/OderData.h"

#include <QStringList>
#include <QVariantMap>

QVariantList OderData::shareoderDatas() {
  // The name list is static, so it is built once; the records are rebuilt on every call.
  static const QStringList fields = {
      "custName",     "orderStatus",  "orderRemark",   "orderSrc",    "payType",       "isUploadPhoto",
      "orderStatuName", "endTime",    "mainNumber",    "subsSvcNumber", "orderAmount", "payStatusName",
      "orderCode",    "developAgent", "orderSrcName",  "paymentNo",   "orderResult",   "payStatus",
      "receiveTel",   "checkStatus",  "custCardAddr",  "createTime",  "orderId"};
  QVariantList records;
  for (int i = 0; i < 20; ++i) {
    QVariantMap record;
    for (const QString &field : fields) record.insert(field, field + QString::number(i));
    records.append(record);
  }
  return records;
}
