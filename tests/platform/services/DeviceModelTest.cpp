/*
 * Checks how the machine's product name is read from the DMI files and cleaned up. Read takes a
 * root folder, so the tests write small fake trees under the build folder and point it there. The
 * class path is tried first, then the virtual one, then the fixed fallback. Only the last test
 * looks at the real machine.
 */
#include "platform/services/DeviceModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {
namespace fs = std::filesystem;

class DeviceModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture in parallel processes.
        root = fs::path(LUMIVALE_BINARY_DIR) / "device-model-root" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

// These have no leading slash on purpose: joining root with an absolute path would drop root and
// aim the write at the real /sys.
constexpr const char* CLASS_PATH = "sys/class/dmi/id/product_name";
constexpr const char* VIRTUAL_PATH = "sys/devices/virtual/dmi/id/product_name";

TEST_F(DeviceModelTest, ReadsTheTrimmedProductName) {
    Write(CLASS_PATH, "  ThinkPad X1 Carbon Gen 9 \n");
    Write(VIRTUAL_PATH, "other\n");
    EXPECT_EQ(DeviceModel::Read(root.string()), "ThinkPad X1 Carbon Gen 9");
}

TEST_F(DeviceModelTest, FallsBackToTheVirtualPathThenToAFixedName) {
    Write(VIRTUAL_PATH, "Virtual Machine\n");
    EXPECT_EQ(DeviceModel::Read(root.string()), "Virtual Machine");
    // A file holding only blanks trims to nothing and counts as having no name.
    Write(VIRTUAL_PATH, "   \n");
    EXPECT_EQ(DeviceModel::Read(root.string()), DeviceModel::FALLBACK);
    fs::remove_all(root);
    EXPECT_EQ(DeviceModel::Read(root.string()), DeviceModel::FALLBACK);
}

TEST_F(DeviceModelTest, IgnoresVendorPlaceholdersAndStripsControlCharacters) {
    Write(CLASS_PATH, "To Be Filled By O.E.M.\n");
    EXPECT_EQ(DeviceModel::Read(root.string()), DeviceModel::FALLBACK);
    // The name travels in an HTTP header: a CR could start a forged header line.
    Write(CLASS_PATH, "Box\r X-Evil: 1\n");
    // The CR turns into a space beside the one already there, hence two spaces; the final newline
    // is trimmed off.
    EXPECT_EQ(DeviceModel::Read(root.string()), "Box  X-Evil: 1");
}

TEST(DeviceModelOnThisMachine, IsNeverEmpty) {
    EXPECT_FALSE(DeviceModel::Get().empty());
}

}  // namespace
}  // namespace platform
