#pragma once

#include <QString>
#include <QVariantMap>
#include <initializer_list>

// What the detail page has gathered for an order when the agent buys: the
// product's records from the detail reply, the chosen SKU and what each
// chooser handed back, and the state of the page's switches.
struct OrderChoices {
  QVariantMap params;       // the product link's query ("productId")
  QString moduleId;         // the product's business module
  QVariantMap detail;       // the detail reply ("productDetail", "netDetail"...)
  QVariantMap productInfo;  // the chosen SKU
  QVariantMap packageInfo;  // contract package
  QVariantMap phoneNumberInfo;
  QVariantMap simPackageInfo;
  QVariantMap broadbandInfo;  // broadband address and package
  bool contract = false;      // "合约机" chosen (module ProductModule::kPhone)
  bool needsNumber = false;   // the number row is shown
  bool insured = false;       // accident insurance ticked
  float premium = 0;          // its premium, 0 while not ticked
};

// Tests the choices of the product's business module and writes the order
// fields the order form reads. Answers the text to show for the first thing
// missing, or an empty text when the order may be handed over. `order` is
// emptied first; on a refusal it keeps what was written before the test.
class OrderCheck {
 public:
  static QString check(const OrderChoices &choices, QVariantMap &order);

  // Number texts read as 32-bit floats, added left to right in that
  // precision and written with two decimals.
  static QString sumText(std::initializer_list<QVariant> values);
};
