#pragma once

#include <QString>
#include <QVariantMap>

class HttpBackDelegate;
class RefreshFooter;

// What the product list pages share of the list request ("qm0010"): sending
// it through the main dispatcher and telling its failures.
namespace ProductListRequest {

// Makes `target` the dispatcher's target and sends the request. Without a
// network nothing goes out and nobody answers, so the footer stops at once.
void send(HttpBackDelegate *target, const QVariantMap &params, RefreshFooter *footer);

// Ends the footer's loading if it is loading.
void endLoading(RefreshFooter *footer);

// A failure: the window's overlay hidden, a failed list request told in a
// short note (the server's message, else "请求数据失败！"), the footer stopped.
void showFailure(const QVariantMap &result, RefreshFooter *footer);

// A short text note on the key window, gone after a second.
void showNote(const QString &text);

}  // namespace ProductListRequest
