#pragma once

#include <QString>
#include <QVariantMap>

// What a product-share link brought in, for the product share page to read:
// the link's pairs (and its query as received), and the device key the key-mode link handed over.
class ProDuctShareManager {
 public:
  static ProDuctShareManager &shareInstance();

  QVariantMap productShareDta() const { return productShareDta_; }
  void setProductShareDta(const QVariantMap &data) { productShareDta_ = data; }
  // The link's query as it was received, before decoding: the log names the
  // pairs' keys from it, so that an escaped "&" or "=" inside a value names none.
  QString receivedQuery() const { return receivedQuery_; }
  void setReceivedQuery(const QString &query) { receivedQuery_ = query; }
  QString authKey() const { return authKey_; }
  void setAuthKey(const QString &key) { authKey_ = key; }

 private:
  ProDuctShareManager() = default;
  QVariantMap productShareDta_;
  QString receivedQuery_;
  QString authKey_;
};
