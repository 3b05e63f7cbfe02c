/*
 * Checks the two-way mapping between picture paths and numbers, where 0 stands for no picture.
 */
#include "engine/render/PictureIds.h"

#include <gtest/gtest.h>

#include <string>

using engine::PictureIds;

TEST(PictureIdsTest, EqualPathsShareANumberAndEveryNumberNamesItsPath) {
    const std::string a = "picture-ids-test/a.png", b = "picture-ids-test/b.svg";
    const auto idA = PictureIds::Of(a), idB = PictureIds::Of(b);
    EXPECT_NE(idA, 0u);
    EXPECT_NE(idA, idB);
    // A separate string object with the same text: the lookup goes by content, not by address.
    EXPECT_EQ(PictureIds::Of(std::string(a)), idA) << "a copy of the path is the same picture";
    EXPECT_EQ(PictureIds::PathOf(idA), a);
    EXPECT_EQ(PictureIds::PathOf(idB), b);
}

TEST(PictureIdsTest, NoPathIsZeroAndUnknownNumbersNameNothing) {
    EXPECT_EQ(PictureIds::Of(""), 0u);
    EXPECT_EQ(PictureIds::PathOf(0), "");
    // One more than the count serves as a number that no path has been given.
    EXPECT_EQ(PictureIds::PathOf(static_cast<std::uint32_t>(PictureIds::Count() + 1)), "");
}
