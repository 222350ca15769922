#pragma once

#include <httplib.h>

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "devserver/Answer.h"
#include "devserver/DevServer.h"
#include "devserver/ProductDetails.h"

namespace devserver {

// The stand-in's web site: the web entry that sends the browser on with the
// session as the mall's cookie, and the pages of the fixtures' web folder
// (the mall's goods, joining an organisation, the agent's administration
// page, the o2o site's user page, product pages, the full-screen
// phone choice pages, the payment gateway's page of an order, the completion
// page of an order, the quick SIM order page, the network-access agreement, the partner platform's
// return and key pages of the key mode, and link pages for browser tests).
// Each page has "{{server}}/" replaced by the server's own address.
class WebMallPages {
 public:
  using PageAnswer = std::function<Answer(const httplib::Request &)>;
  // A page's address pattern (browsers keep a doubled "/" as it is, so the
  // patterns take any run of them) and how the page is made.
  struct Route {
    const char *pattern;
    PageAnswer answer;
  };

  // `baseUrl` gives the server's address while it serves; `log` takes a
  // line about a page missing from the web folder.
  WebMallPages(QString fixturesFolder, const ProductDetails &details, std::function<QString()> baseUrl,
               std::function<void(const QString &)> log);

  // Every page, in the order the server tries them.
  QList<Route> routes() const;

  // The web entry's form ("destUrl", "sessionId"): a "303" on to destUrl, with
  // the session as the "mall_session" cookie; the headers go on `response`.
  Answer entry(const RecordedRequest &record, httplib::Response &response) const;

  // A page of the web folder with "{{server}}/" and then each `fills` key replaced.
  Answer page(const QString &fileName, const QList<QPair<QString, QString>> &fills = {}) const;

 private:
  Answer goodsPage(const httplib::Request &request) const;
  Answer productPage(const httplib::Request &request) const;
  Answer pictureTextPage(const httplib::Request &request) const;
  // A page of the web folder whose "{{key}}"s are filled in one pass with
  // html-escaped `values`, after "{{server}}/".
  Answer escapedPage(const QString &fileName, const QMap<QString, QString> &values) const;
  Answer paymentPage(const httplib::Request &request) const;
  Answer agentPage(const httplib::Request &request) const;
  Answer completionPage(const httplib::Request &request) const;
  Answer agreementPage(const httplib::Request &request) const;

  const QString folder_;
  const ProductDetails &details_;
  const std::function<QString()> baseUrl_;
  const std::function<void(const QString &)> log_;
};

}  // namespace devserver
