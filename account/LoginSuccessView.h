#pragma once

#include <QRectF>
#include <QString>
#include <functional>

#include "platform/ui/WebView.h"

// The agent's own web page from the server, shown on the mine tab after a
// sign-in. It has no delegate: links in the page open inside it.
class LoginSuccessView : public WebView {
  Q_OBJECT

 public:
  using ReturnTextBlock = std::function<void(const QString &address)>;

  explicit LoginSuccessView(const QRectF &frame, QWidget *parent = nullptr);

  QString urlLogin() const { return urlLogin_; }
  void setUrlLogin(const QString &address) { urlLogin_ = address; }
  ReturnTextBlock returnTextBlock() const { return returnTextBlock_; }

  // Hides the scroll bars.
  void builtView();
  // Loads urlLogin.
  void showView();
  // The block that hands an address to the owner.
  void returnText(ReturnTextBlock block) { returnTextBlock_ = std::move(block); }
  // Hands urlLogin to the owner's block, when there is one.
  void searchedClicked();

 private:
  QString urlLogin_;
  ReturnTextBlock returnTextBlock_;
};
