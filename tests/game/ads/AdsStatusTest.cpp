/*
 * Pins the number and the text name of each listed ad status, so reordering or renaming the enum
 * values fails here.
 */
#include <gtest/gtest.h>

#include "game/ads/AdsStatus.h"

namespace {

TEST(AdsStatusTest, ValuesAndNamesAreTheContract) {
    struct Row {
        AdsStatus status;
        int value;
        const char* name;
    };
    for (Row r : {Row{AdsStatus::SUCCESS, 0, "SUCCESS"}, Row{AdsStatus::NOFILL, 1, "NOFILL"},
                  Row{AdsStatus::UNKNOWN_ERROR, 2, "UNKNOWN_ERROR"},
                  Row{AdsStatus::INTERNAL_ERROR, 3, "INTERNAL_ERROR"},
                  Row{AdsStatus::CANCEL, 4, "CANCEL"}, Row{AdsStatus::TIMEOUT, 5, "TIMEOUT"}}) {
        // The numbers are written out, not derived from the enum, so inserting a value in the
        // middle is noticed.
        EXPECT_EQ(static_cast<int>(r.status), r.value);
        EXPECT_EQ(AdsStatusName(r.status), r.name);
    }
}

}  // namespace
