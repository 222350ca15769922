#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class ViewController;

// Screens of the folders above the shell, made by name: the shell builds
// the tab frame from them without including those folders. Each folder
// registers its screens once at start-up.
//
// Screens that need values when they are made get them as arguments, a map
// with these keys:
//   "params" (kParamsArgument), a QVariantMap of text values:
//       "ProductsListVC" and "NewProductDetailVC" take it through setParams
//       (the query pairs of the link that opened them); so does
//       "ProductDetailVC" ("productId", "developId").
//   "urlStr" (kUrlStrArgument), a QString:
//       "ShowWebVC" takes it through setUrlStr (the address to show).
//   "isCG" (kIsCGArgument), a QString:
//       "VixSchoolViewController" takes it through setIsCG (the order
//       screen's mode).
//   "receiveData" (kReceiveDataArgument), a QVariantMap:
//       "CommitVC" takes it through setReceiveData (the product pages hand
//       the order over as {"ProductInfo": the order fields}).
//   "orderInfo" (kOrderInfoArgument), a QVariantMap:
//       "PhotoCertIDVC" takes it through setOrderInfo (the on-site order
//       record the SIM opening starts from).
//   "myDic" (kMyDicArgument), a QVariantMap of text values:
//       "ZorvikLogin" and "ContractVC" take it through setMyDic (the pairs of
//       the link that opened them).
//   "authKey" (kAuthKeyArgument), a QString:
//       "ZorvikLogin" takes it through setAuthKey (the device key).
//   "pass_Url" (kPassUrlArgument), a QString:
//       "ZorvikLogin" takes it through setPass_Url (the whole decoded link).
//   "receivedLink" (kReceivedLinkArgument), a QString:
//       "ZorvikLogin" takes it through setReceivedLink (the link as it came,
//       escapes and all, for its log lines).
//   "returnUrl" (kReturnUrlArgument), a QString, absent when the link has none:
//       "ZorvikLogin" takes it through setReturnUrl (where the agent goes back).
// "FansVC" takes the fans link's pairs as "params" through setParams.
// "ShowWebImageVC" takes the picture's address as "imageUrl" of "params".
// "InsuranceShowVC" takes the insurance form's texts as "params" ("userName",
// "userPhoneNum", "certNum", "phoneName", "imeiNub", "phoneType").
// A key a screen does not know is ignored; a screen made without arguments
// gets an empty map.
class ScreenRegistry {
 public:
  using Factory = std::function<ViewController *()>;
  using ArgumentFactory = std::function<ViewController *(const QVariantMap &arguments)>;
  using MissingScreenHandler = std::function<void(const QString &name)>;

  static constexpr const char *kParamsArgument = "params";
  static constexpr const char *kUrlStrArgument = "urlStr";
  static constexpr const char *kIsCGArgument = "isCG";
  static constexpr const char *kReceiveDataArgument = "receiveData";
  static constexpr const char *kOrderInfoArgument = "orderInfo";
  static constexpr const char *kMyDicArgument = "myDic";
  static constexpr const char *kAuthKeyArgument = "authKey";
  static constexpr const char *kPassUrlArgument = "pass_Url";
  static constexpr const char *kReceivedLinkArgument = "receivedLink";
  static constexpr const char *kReturnUrlArgument = "returnUrl";

  // A later registration of a name replaces the earlier one.
  static void registerScreen(const QString &name, Factory factory);
  static void registerScreen(const QString &name, ArgumentFactory factory);
  // Forgets the name (tests that stand in for a screen for a while).
  static void unregisterScreen(const QString &name);

  // A new screen of that name. For a name nobody registered: an error line
  // in the log, the missing-screen handler, and nullptr (the caller shows
  // nothing).
  static ViewController *create(const QString &name);
  // The same, handing the arguments to the factory (see above).
  static ViewController *create(const QString &name, const QVariantMap &arguments);
  static bool contains(const QString &name);

  // Told of every name create() does not know; tests make it a failure.
  // Empty (the default): the log line alone.
  static void setMissingScreenHandler(MissingScreenHandler handler);
};
