/*
 * Checks that passParams::sharePassParams returns one holder whose map, changed in place through
 * params() or replaced by setParams, is seen by every later caller, and that clear empties it.
 */
#include <gtest/gtest.h>

#include "orders/passParams.h"

namespace {

// Builds the area map that a chooser stores under a key, with areaName and areaCode.
QVariantMap area(const QString &name, const QString &code) {
  return {{QStringLiteral("areaName"), name}, {QStringLiteral("areaCode"), code}};
}

TEST(PassParams, OneHolderWhoseMapChangesInPlaceUntilEmptied) {
  passParams &holder = passParams::sharePassParams();
  // Each call returns the same object.
  EXPECT_EQ(&holder, &passParams::sharePassParams());
  EXPECT_TRUE(holder.params().isEmpty());

  // What a chooser writes is what the order form reads later through the holder.
  holder.params().insert(QStringLiteral("cityCode"), area(QStringLiteral("广州"), QStringLiteral("020")));
  passParams::sharePassParams().params().insert(QStringLiteral("countryCode"),
                                                area(QStringLiteral("天河区"), QStringLiteral("440106")));
  // Read through a new call to show that the writes went into the shared map itself.
  const QVariantMap &seen = passParams::sharePassParams().params();
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.value(QStringLiteral("cityCode")).toMap().value(QStringLiteral("areaCode")),
            QStringLiteral("020"));
  EXPECT_EQ(seen.value(QStringLiteral("countryCode")).toMap().value(QStringLiteral("areaName")),
            QStringLiteral("天河区"));

  // The order form starts a new order with no area.
  passParams::sharePassParams().params().clear();
  EXPECT_TRUE(holder.params().isEmpty());

  holder.setParams({{QStringLiteral("cityCode"), area(QStringLiteral("深圳"), QStringLiteral("0755"))}});
  EXPECT_EQ(passParams::sharePassParams().params().value(QStringLiteral("cityCode")).toMap(),
            area(QStringLiteral("深圳"), QStringLiteral("0755")));
  // Emptied so the shared holder does not carry this test's area into the next test, where the
  // shared-state listener would report it.
  holder.params().clear();
}

}  // namespace
