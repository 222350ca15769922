/*
 * A web view that shows the page at urlLogin once the owner sets it and calls showView, and hands
 * that address back through the owner's block on searchedClicked.
 */
#include "account/LoginSuccessView.h"

#include <QUrl>

#include "platform/Log.h"

LoginSuccessView::LoginSuccessView(const QRectF &frame, QWidget *parent) : WebView(frame, parent) {}

void LoginSuccessView::builtView() { setShowsScrollIndicators(false); }

void LoginSuccessView::showView() {
  const QUrl address(urlLogin_);
  // A sign-in reply without a usable address leaves the page blank.
  if (!address.isValid() || address.isRelative()) {
    Log::info(QStringLiteral("LoginSuccessView: no page address to load"));
    return;
  }
  loadRequest(WebRequest::get(address));
}

void LoginSuccessView::searchedClicked() {
  if (returnTextBlock_) returnTextBlock_(urlLogin_);
}
