#pragma once

#include <QString>

// The business modules a product belongs to, as the server numbers them in
// "moduleId". The order form takes its type from the module (CommitView).
namespace ProductModule {

inline constexpr int kContractPhone = 1001;  // 办合约
inline constexpr int kNumberCard = 1002;     // 选号卡
inline constexpr int kPhone = 1004;          // 购手机
inline constexpr int kAccessory = 1005;      // 买配件
inline constexpr int kBroadband = 1011;      // 装宽带

// Whether a "moduleId" text is exactly the module's number (no blanks, no
// leading zeros), the way the detail page and the order form compare it.
inline bool is(const QString &moduleId, int module) { return moduleId == QString::number(module); }

}  // namespace ProductModule
