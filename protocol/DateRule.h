#pragma once

// The one day on which the application changes its ways: from it on the main
// instance talks to the production server and the featured tab holds the
// featured page; after it the home page's search box opens the search page
// and a linked screen keeps the bottom bar as its route says. Days are
// eight-digit numbers (yyyymmdd), as bussineDataService::getLoctionTime gives
// them.
namespace DateRule {

inline constexpr int kSwitchDay = 20150930;

// The switch day itself or a later day.
constexpr bool isOnOrAfterSwitchDay(int yyyymmdd) { return yyyymmdd >= kSwitchDay; }
// A day after the switch day.
constexpr bool isAfterSwitchDay(int yyyymmdd) { return yyyymmdd > kSwitchDay; }

}  // namespace DateRule
