/*
 * Collects the request classes into message's name-based factory. Each add call registers, under
 * the class's kClassName, a function that makes a new instance held by std::shared_ptr.
 * registerRequestClasses runs every add once per process, the first time it is called; later calls
 * find the static already set and do nothing. A request class left out of this list cannot be made
 * by name, even when its header and table row exist.
 */
#include "protocol/requests/RequestRegistry.h"

#include "protocol/requests/AliPayMessage.h"
#include "protocol/requests/BankPayMessage.h"
#include "protocol/requests/BaoCuoMessage.h"
#include "protocol/requests/CheckFLowMessage.h"
#include "protocol/requests/CheckNumMessage.h"
#include "protocol/requests/ChooseAreaMessage.h"
#include "protocol/requests/ChooseNumMessage.h"
#include "protocol/requests/ChoosePackageMessage.h"
#include "protocol/requests/ComfirmBankPayMessage.h"
#include "protocol/requests/ComfirmIndentifyMessage.h"
#include "protocol/requests/CommitOpenUserMessage.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "protocol/requests/FilterAddressPackageMessage.h"
#include "protocol/requests/GetAddJiGouMessage.h"
#include "protocol/requests/GetBackPwdMessage.h"
#include "protocol/requests/GetEvaluateMessage.h"
#include "protocol/requests/GetIndentifyCodeMessage.h"
#include "protocol/requests/GetMsgCenterData.h"
#include "protocol/requests/GetRHKDcodeMessage.h"
#include "protocol/requests/GetSearchInfoMessage.h"
#include "protocol/requests/GetSelectJiGouMessage.h"
#include "protocol/requests/IndentifyMessage.h"
#include "protocol/requests/InfoMessage.h"
#include "protocol/requests/InsuranceMessage.h"
#include "protocol/requests/LoginMessage.h"
#include "protocol/requests/MainPageMessage.h"
#include "protocol/requests/OpenNetworkUserMessage.h"
#include "protocol/requests/OrderCodeMessage.h"
#include "protocol/requests/PaymentUrlMessage.h"
#include "protocol/requests/ProductDetail.h"
#include "protocol/requests/ProductEvaluateMessage.h"
#include "protocol/requests/ProductsMessage.h"
#include "protocol/requests/RealFangDangMessage.h"
#include "protocol/requests/RealNameYesOrNoMessage.h"
#include "protocol/requests/SchoolBandMessage.h"
#include "protocol/requests/SearchOpenAccountOrderMessage.h"
#include "protocol/requests/SearchOrderMessage.h"
#include "protocol/requests/ShareMessage.h"
#include "protocol/requests/SueccOpenUserMessage.h"
#include "protocol/requests/UploadPhotoMessage.h"
#include "protocol/requests/UserLogoutMessage.h"
#include "protocol/requests/VersionUpdataMessage.h"
#include "protocol/requests/WeChatPayMessage.h"
#include "protocol/requests/WealthMessage.h"
#include "protocol/requests/WxPayRequestMessage.h"
#include "protocol/requests/ZhuYeMessage.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "protocol/requests/filterAddressMessage.h"
#include "protocol/requests/registerMessage.h"

namespace {
// Request must be default-constructible and give kClassName as Latin-1 text, which becomes the
// name it is registered under.
template <class Request>
void add() {
  // The lambda captures nothing and makes a fresh object on each call, so instances made by name
  // share no state through the factory.
  message::registerClass(QString::fromLatin1(Request::kClassName),
                         [] { return std::make_shared<Request>(); });
}
}  // namespace

void registerRequestClasses() {
  // A function-local static is set up once, on the first call, and C++ makes that set-up
  // thread-safe, so two threads that call at the same moment do not register the classes twice.
  // The lambda's result is only the flag that carries that once-only run.
  static const bool registered = [] {
    add<AliPayMessage>();
    add<BankPayMessage>();
    add<BaoCuoMessage>();
    add<CheckFLowMessage>();
    add<CheckNumMessage>();
    add<ChooseAreaMessage>();
    add<ChooseNumMessage>();
    add<ChoosePackageMessage>();
    add<ComfirmBankPayMessage>();
    add<ComfirmIndentifyMessage>();
    add<CommitOpenUserMessage>();
    add<CreateOrderMessage>();
    add<FilterAddressPackageMessage>();
    add<GetAddJiGouMessage>();
    add<GetBackPwdMessage>();
    add<GetEvaluateMessage>();
    add<GetIndentifyCodeMessage>();
    add<GetMsgCenterData>();
    add<GetRHKDcodeMessage>();
    add<GetSearchInfoMessage>();
    add<GetSelectJiGouMessage>();
    add<IndentifyMessage>();
    add<InfoMessage>();
    add<InsuranceMessage>();
    add<LoginMessage>();
    add<MainPageMessage>();
    add<OpenNetworkUserMessage>();
    add<OrderCodeMessage>();
    // PaymentUrlMessage is registered like the others although its base is RawTextMessage; add
    // needs only kClassName and a default constructor.
    add<PaymentUrlMessage>();
    add<ProductDetail>();
    add<ProductEvaluateMessage>();
    add<ProductsMessage>();
    add<RealFangDangMessage>();
    add<RealNameYesOrNoMessage>();
    add<SchoolBandMessage>();
    add<SearchOpenAccountOrderMessage>();
    add<SearchOrderMessage>();
    add<ShareMessage>();
    add<SueccOpenUserMessage>();
    add<UploadPhotoMessage>();
    add<UserLogoutMessage>();
    add<VersionUpdataMessage>();
    add<WeChatPayMessage>();
    add<WealthMessage>();
    add<WxPayRequestMessage>();
    add<ZhuYeMessage>();
    add<ZorVikLoginMessage>();
    add<filterAddressMessage>();
    add<registerMessage>();
    return true;
  }();
  // This only silences the unused-variable warning; the work is done by the static's initialiser
  // above.
  Q_UNUSED(registered);
}
