/*
 * Checks what sharing does on a desktop, with the clipboard and the process launcher replaced by
 * recorders. A share first offers its text to the clipboard callback, then hands the file's folder
 * to the UrlOpener. If the callback reports failure, text and file path go to the log and nothing
 * is opened. The last test swaps the process-wide share sheet for a recording one.
 */
#include "platform/services/DesktopShareSheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "platform/services/RecordingShareSheet.h"

namespace platform {
namespace {

struct World {
    std::vector<std::string> clipboard;
    std::vector<std::vector<std::string>> spawned;
    bool windowed = true;
    // Both callbacks capture this, so the World must outlive the sheet and must not be moved while
    // one is in use.
    DesktopShareSheet Sheet() {
        auto opener = std::make_shared<UrlOpener>([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        });
        return DesktopShareSheet(
            [this](const std::string& text) {
                if (!windowed) return false;
                clipboard.push_back(text);
                return true;
            },
            opener);
    }
};

TEST(DesktopShareSheetTest, CopiesTheTextAndOpensTheFilesFolder) {
    World w;
    std::string file = std::string(LUMIVALE_BINARY_DIR) + "/shared img.png";
    w.Sheet().Share({"Score 1200 https://example.com/s/Lumivale #tag", {file}});
    EXPECT_EQ(w.clipboard,
              (std::vector<std::string>{"Score 1200 https://example.com/s/Lumivale #tag"}));
    ASSERT_EQ(w.spawned.size(), 1u);
    // Argument 1 is the folder holding the file, not the file itself. It is compared in canonical
    // form, since the build path may contain links or "..".
    EXPECT_EQ(w.spawned[0][1], std::filesystem::weakly_canonical(LUMIVALE_BINARY_DIR).string());
}

TEST(DesktopShareSheetTest, WithoutAWindowOnlyLogs) {
    World w;
    w.windowed = false;
    engine::Log::StartCapture();
    w.Sheet().Share({"text", {"/tmp/shared img.png"}});
    EXPECT_TRUE(engine::Log::Contains("share: text"));
    EXPECT_TRUE(engine::Log::Contains("share: file /tmp/shared img.png"));
    engine::Log::StopCapture();
    EXPECT_TRUE(w.spawned.empty());
}

TEST(RecordingShareSheetTest, RemembersEveryShare) {
    RecordingShareSheet sheet;
    // The sheet lives on the stack, so the deleter does nothing. The shared pointer must be reset
    // before the sheet goes out of scope.
    ShareSheet::SetShared(std::shared_ptr<ShareSheet>(&sheet, [](ShareSheet*) {}));
    ShareSheet::Shared().Share({"a", {"/x"}});
    ShareSheet::Shared().Share({"b", {}});
    ShareSheet::SetShared(nullptr);
    ASSERT_EQ(sheet.shares.size(), 2u);
    EXPECT_EQ(sheet.shares[0].files, std::vector<std::string>{"/x"});
    EXPECT_EQ(sheet.shares[1].text, "b");
}

}  // namespace
}  // namespace platform
