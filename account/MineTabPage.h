#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include "platform/ui/ScrollView.h"
#include "protocol/HttpBackDelegate.h"

// What the mine tab's information and earnings pages share: each asks the
// main server for its own data, keeps the parameters it last sent, and tells
// of failures with a short text over the tab's main view.
class MineTabPage : public ScrollView, public HttpBackDelegate {
  Q_OBJECT

 public:
  explicit MineTabPage(const QRectF &frame, QWidget *parent = nullptr);
  ~MineTabPage() override;

  // The parameters of the last request sent.
  QVariantMap requestDict() const { return requestDict_; }
  // Where the page's text overlays go (the mine tab's main view); not owned.
  View *overlayHost() const { return overlayHost_; }
  void setOverlayHost(View *view) { overlayHost_ = view; }

  // A text-only overlay over the host for one second; nothing once the host
  // is gone.
  void ShowProgressHUDwithMessage(const QString &text);

 protected:
  void setRequestDict(const QVariantMap &params) { requestDict_ = params; }
  // Takes the dispatcher's overlay off the application window, as every
  // answer to a page does first.
  static void hideWindowOverlay();
  // The failure's "MSG", or `fallback` when it has none.
  static QString failureText(const QVariantMap &result, const QString &fallback);
  // The answer is the success of the request of this business code.
  static bool isSuccessOf(const QVariantMap &result, const QString &bizCode);

 private:
  QVariantMap requestDict_;
  QPointer<View> overlayHost_;
};
