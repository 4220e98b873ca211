/*
 * Pins the generator's first six values from a fresh state and its return to that state on Reset.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

TEST(RuntimeRandom, FirstValuesFromAFreshState)
{
    platform::RuntimeRandom random;
    for (int expected : {0, 119927, 950081144, 759785117, 1840109577, 702887796})
        EXPECT_EQ(random.Next(), expected);
    random.Reset();
    EXPECT_EQ(random.State(), 1u);
    EXPECT_EQ(random.Next(), 0);
}
