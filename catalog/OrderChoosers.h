#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class ViewController;

// The choosers that complete an order live above the catalogue: the order
// screens install their makers here at start-up, and the detail page opens
// them through it. Each maker returns a new chooser, not yet pushed, that
// calls `chosen` once with the agent's choice; nothing when no maker is
// installed.
class OrderChoosers {
 public:
  using Chosen = std::function<void(const QVariantMap &choice)>;
  struct Makers {
    // {"skuId", "productId", "moduleId"} of the product.
    std::function<ViewController *(const QVariantMap &attributes, Chosen chosen)> contractPackage;
    // {"productId"} of the product.
    std::function<ViewController *(const QVariantMap &params, Chosen chosen)> phoneNumber;
    // The product's SIM packages as the detail reply lists them.
    std::function<ViewController *(const QVariantList &packages, Chosen chosen)> simPackage;
    // The product's module and the cities offered.
    std::function<ViewController *(const QString &moduleId, const QVariantList &cities, Chosen chosen)>
        broadband;
    // The same for the first form of the broadband chooser, which the older detail page opens.
    std::function<ViewController *(const QString &moduleId, const QVariantList &cities, Chosen chosen)>
        firstBroadband;
  };

  // A later install replaces the earlier makers; an empty Makers removes them.
  static void install(Makers makers);
  static const Makers &makers();
};
