/*
 * Checks that MoneyValue's set refuses values outside its range, such as -1, 10000 and 32767,
 * without clamping them or touching the held value, and that changed fires only when a set really
 * alters the value.
 */
#include "money/money_value.h"

#include <gtest/gtest.h>

using namespace purlex;

TEST(MoneyValue, RejectsOutOfRangeWithoutClampingAndReportsOnlyRealChanges)
{
    MoneyValue value;
    int changes = 0;
    value.changed = [&] { ++changes; };
    EXPECT_EQ(value.get(), 0);

    for (const std::int16_t outside : {std::int16_t(-1), std::int16_t(10000), std::int16_t(32767)}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(value.set(outside));
        EXPECT_EQ(value.get(), 0);
    }
    value.set(0);
    EXPECT_EQ(changes, 0);
    value.set(9999);
    // Setting 0 over the initial 0, and the second 9999, change nothing, so one call of changed is
    // counted in all.
    value.set(9999);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(value.get(), 9999);
}
