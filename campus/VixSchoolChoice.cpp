// The campus order's city, street and package rows and the converged code.
#include <QLineEdit>
#include <QPointer>

#include "campus/SchoolViewTable.h"
#include "campus/VixSchoolViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"

namespace {

using ReplyValues::isNothing;
using ReplyValues::textOf;

// Drives the order form's three choice rows (city, street and package) and the converged code
// fetched for a chosen package. Each step sends a request through send() with its mark, and the
// matching *Arrived handler stores the reply in member state and opens the next list or request.
// Choosing a city clears the street and package below it, and choosing a street clears the
// package, so the codes sent later (cityCode_, addrCode_, selectDic_, choosetablepkgId_,
// rhPackegeCode_) belong to the rows shown. The package request needs both a city code and a
// street code, and the converged code also reads the number check reply held in iPhoneNumDic_.
const QString kChoiceModuleId = QStringLiteral("1018");
// Sent as vixRhflag in the street, package and converged code requests.
const QString kChoiceConvergedFlag = QStringLiteral("vixRh");

}  // namespace

void VixSchoolViewController::sendRequestData() {
  // Asks for the city list with empty province, city and country codes; the reply comes back to
  // citiesArrived by the kMarkCities mark.
  send(kMarkCities, &bussineDataService::chooseArea,
       {{QStringLiteral("provinceCode"), QString("")},
        {QStringLiteral("cityCode"), QString("")},
        {QStringLiteral("countryCode"), QString("")}});
}

void VixSchoolViewController::citiesArrived(const QVariantMap &body) {
  // Replaces the held list outright; the city row opens whatever list is held here when it is
  // tapped.
  areaData_ = ReplyValues::mapEntriesIn(body.value(QStringLiteral("areas")));
}

void VixSchoolViewController::tableView_didSelectRowAtIndexPath(int row) {
  TextField *number = currentNumberField();
  // Every row needs at least 11 characters in the number field of the current way (see
  // currentNumberField); with no such field or a shorter number, the tap only alerts.
  if (number == nullptr || number->text().size() < 11) {
    ShowAlertMyView(QStringLiteral("请先输入完整手机号码"));
    return;
  }
  view()->endEditing(true);
  if (row == kCityRow) {
    showChoiceList(areaData_, &VixSchoolViewController::cityChosen);
  } else if (row == kStreetRow) {
    // Tapping the street row only clears the package; the street itself is typed, and its search
    // starts when that field ends editing.
    forgetPackage();
  } else if (row == kPackageRow) {
    // The package row asks again on each tap, so the list matches the street chosen now; with
    // isAutoShow_ false, the reply opens the list.
    packageRequest();
  }
}

void VixSchoolViewController::showChoiceList(
    const QVariantList &rows, std::function<void(VixSchoolViewController &, const QVariantMap &)> chosen) {
  NavigationController *nav = navigationController();
  // Without a navigation stack there is nowhere to push the list, so nothing is shown.
  if (nav == nullptr) return;
  auto *list = new SchoolViewTable();
  list->setAreArr(rows);
  // The list may outlive this screen; the guarded pointer turns a late choice into nothing instead
  // of a call on a destroyed controller.
  const QPointer<VixSchoolViewController> self(this);
  list->setHandler([self, chosen](const QVariantMap &row) {
    if (self) chosen(*self, row);
  });
  nav->pushViewController(list, true);
}

void VixSchoolViewController::cityChosen(const QVariantMap &row) {
  // Both codes are kept: cityCode_ goes into the package request, and resAreaCode_ becomes the
  // order's cityId.
  cityCode_ = row.value(QStringLiteral("areaCode"));
  resAreaCode_ = row.value(QStringLiteral("resAreaCode"));
  if (TextField *city = choiceField(kCityRow)) city->setText(textOf(row.value(QStringLiteral("areaName"))));
  // The street and package rows go, with what they stood for.
  forgetStreet();
}

void VixSchoolViewController::adrrFiterRequest(const QString &typed) {
  TextField *city = choiceField(kCityRow);
  // The street search sends the city row's text, so it refuses to run before a city is shown.
  if (city == nullptr || city->text().isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("请先选择地市"));
    return;
  }
  // For example, typing one character shows the hint and sends nothing; two or more go to the
  // server, asking for at most 10 rows.
  if (typed.size() < 2) {
    ShowProgressHUDwithMessage(QStringLiteral("请输入至少两个字符"));
    return;
  }
  send(kMarkStreets, &bussineDataService::filterAddress,
       {{QStringLiteral("addrInfo"), typed},
        {QStringLiteral("city"), city->text()},
        {QStringLiteral("maxRows"), QStringLiteral("10")},
        {QStringLiteral("vixRhflag"), kChoiceConvergedFlag}});
}

void VixSchoolViewController::streetsArrived(const QVariantMap &body) {
  const QVariant streets = body.value(QStringLiteral("addrs"));
  // An empty or missing address list alerts and keeps the previous list in jiedaoData_.
  if (isNothing(streets)) {
    ShowAlertMyView(QStringLiteral("暂无查询到您输入的地址"));
    return;
  }
  jiedaoData_ = ReplyValues::mapEntriesIn(streets);
  showChoiceList(jiedaoData_, &VixSchoolViewController::streetChosen);
}

void VixSchoolViewController::streetChosen(const QVariantMap &row) {
  if (TextField *street = choiceField(kStreetRow)) {
    street->setText(textOf(row.value(QStringLiteral("areaName"))));
    // A long address shows from its start.
    street->lineEdit()->setCursorPosition(0);
  }
  // The address text is kept apart from the field because createOrderBody joins it with the typed
  // detail address.
  addressString_ = row.value(QStringLiteral("areaName"));
  addrCode_ = row.value(QStringLiteral("areaCode"));
  // The package of another street is no choice here.
  forgetPackage();
  packageRequest();
  // Makes the next package reply pick its first entry instead of opening the list.
  isAutoShow_ = true;
}

void VixSchoolViewController::packageRequest() {
  // Here the code itself must be set, not just the row text that the street search checks.
  if (isNothing(cityCode_)) {
    ShowAlertMyView(QStringLiteral("请先选择地市"));
    return;
  }
  if (isNothing(addrCode_)) {
    ShowAlertMyView(QStringLiteral("请先输入小区/街道名称"));
    return;
  }
  send(kMarkPackages, &bussineDataService::filterAddressPackage,
       {{QStringLiteral("addrId"), addrCode_},
        {QStringLiteral("cityCode"), cityCode_},
        {QStringLiteral("version"), QStringLiteral("7")},
        {QStringLiteral("moduleId"), kChoiceModuleId},
        {QStringLiteral("vixRhflag"), kChoiceConvergedFlag}});
}

void VixSchoolViewController::packagesArrived(const QVariantMap &body) {
  const QVariant offer = body.value(QStringLiteral("broadbandPackage"));
  // Only the broadBandPkg list inside broadbandPackage becomes choices; the whole offer is kept in
  // taoCanDic_ for its product, type and user type ids at order time.
  packages_ = ReplyValues::mapEntriesIn(offer.toMap().value(QStringLiteral("broadBandPkg")));
  taoCanDic_ = offer;
  packageRows_.clear();
  for (const QVariant &entry : std::as_const(packages_)) {
    const QVariantMap package = entry.toMap();
    // Each package is recast as a list row, and its description goes under areaName, the key the
    // choice handlers read for the row text.
    packageRows_.append(QVariantMap{{QStringLiteral("packCode"), package.value(QStringLiteral("packCode"))},
                                    {QStringLiteral("packCost"), package.value(QStringLiteral("packCost"))},
                                    {QStringLiteral("areaName"), package.value(QStringLiteral("packDesc"))},
                                    {QStringLiteral("tablepkgId"), package.value(QStringLiteral("tablepkgId"))}});
  }
  if (isAutoShow_) {
    isAutoShow_ = false;
    // No package at the street: the row stays empty and nothing is asked.
    if (packageRows_.isEmpty()) return;
    const QVariantMap first = packageRows_.first().toMap();
    if (TextField *package = choiceField(kPackageRow))
      package->setText(textOf(first.value(QStringLiteral("areaName"))));
    choosetablepkgId_ = first.value(QStringLiteral("tablepkgId"));
    selectDic_ = {{QStringLiteral("packCode"), first.value(QStringLiteral("packCode"))}};
    // The old converged code is dropped first, so if the new request fails the order goes without
    // rhPackegeCode, because orderPut skips unset values.
    rhPackegeCode_ = QVariant();
    // The automatic pick asks for the converged code at once, using the first row's packCode and
    // tablepkgId.
    convergedCodeRequest(first);
    return;
  }
  showChoiceList(packageRows_, &VixSchoolViewController::packageChosen);
}

void VixSchoolViewController::packageChosen(const QVariantMap &row) {
  if (TextField *package = choiceField(kPackageRow)) package->setText(textOf(row.value(QStringLiteral("areaName"))));
  selectDic_ = row;
  // The converged code belonged to the package before.
  rhPackegeCode_ = QVariant();
  choosetablepkgId_ = row.value(QStringLiteral("tablepkgId"));
  // The converged code needs the number's own package.
  if (iPhoneNumDic_.isEmpty()) return;
  convergedCodeRequest(row);
}

void VixSchoolViewController::convergedCodeRequest(const QVariantMap &row) {
  // The phone side of the pair comes from the number check's svcNumProperty: its net_type and
  // product.
  const QVariantMap property = iPhoneNumDic_.value(QStringLiteral("svcNumProperty")).toMap();
  send(kMarkConvergedCode, &bussineDataService::getRHKDInfo,
       {{QStringLiteral("netEssPkgId"), row.value(QStringLiteral("packCode"))},
        {QStringLiteral("net_type"), property.value(QStringLiteral("net_type"))},
        {QStringLiteral("phoneEssPkgId"), property.value(QStringLiteral("product"))},
        {QStringLiteral("vixRhflag"), kChoiceConvergedFlag},
        {QStringLiteral("userType"), QStringLiteral("2")},
        {QStringLiteral("tablepkgId"), row.value(QStringLiteral("tablepkgId"))}});
}

void VixSchoolViewController::convergedCodeArrived(const QVariantMap &body) {
  // A respCode of 1 is success; otherwise the server's description is shown and rhPackegeCode_
  // stays unset.
  if (ReplyValues::integerValueOf(body.value(QStringLiteral("respCode"))) == 1) {
    rhPackegeCode_ = body.value(QStringLiteral("rhPackegeCode"));
  } else {
    ShowAlertMyView(textOf(body.value(QStringLiteral("respDesc"))));
  }
}
