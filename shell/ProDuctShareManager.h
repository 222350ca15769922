#pragma once

#include <QString>
#include <QVariantMap>

// What a product-share link brought in, for the product share page to read:
// the link's pairs, and the device key the key-mode link handed over.
class ProDuctShareManager {
 public:
  static ProDuctShareManager &shareInstance();

  QVariantMap productShareDta() const { return productShareDta_; }
  void setProductShareDta(const QVariantMap &data) { productShareDta_ = data; }
  QString authKey() const { return authKey_; }
  void setAuthKey(const QString &key) { authKey_ = key; }

 private:
  ProDuctShareManager() = default;
  QVariantMap productShareDta_;
  QString authKey_;
};
