/*
 * Checks that SkipOnFailure runs every step it is given and records any RuntimeFailure a step
 * throws instead of stopping, while other exceptions pass straight through.
 */
#include "runtime/skip_on_failure.h"

#include <gtest/gtest.h>

using namespace purlex;

TEST(SkipOnFailure, RecordsFailuresAndGoesOn)
{
    SkipOnFailure steps;
    EXPECT_EQ(steps.lastNumber(), 0);
    int ran = 0;
    steps.run([&] { ++ran; });
    EXPECT_EQ(steps.lastNumber(), 0);

    steps.run([] { throw RuntimeFailure(FailureNumber::FileNotFound, "first"); });
    steps.run([&] { ++ran; });
    steps.run([] { throw RuntimeFailure(FailureNumber::FileNotOpen, "second"); });
    EXPECT_EQ(ran, 2);
    // lastNumber follows the latest failure, here the second one, while firstFailure keeps the
    // first one raised.
    EXPECT_EQ(steps.lastNumber(), int(FailureNumber::FileNotOpen));
    ASSERT_TRUE(steps.firstFailure());
    EXPECT_EQ(steps.firstFailure()->number(), FailureNumber::FileNotFound);

    // A step that succeeds after a failure leaves the record as it was.
    steps.run([] {});
    EXPECT_EQ(steps.lastNumber(), int(FailureNumber::FileNotOpen));
}

TEST(SkipOnFailure, OtherExceptionsAreNotSwallowed)
{
    SkipOnFailure steps;
    // Only RuntimeFailure is caught, so an exception of any other type reaches the caller of run.
    EXPECT_THROW(steps.run([] { throw std::logic_error("a bug, not a failure"); }), std::logic_error);
}
