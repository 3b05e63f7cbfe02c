/*
 * Shares by copying the text to the clipboard and opening the folder of the shared files. When the
 * copy does not work, the text goes to the log instead and no folder is opened.
 */
#include "platform/services/DesktopShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace platform {

DesktopShareSheet::DesktopShareSheet(Clipboard clipboard, std::shared_ptr<UrlOpener> opener)
    : clipboard_(std::move(clipboard)), opener_(std::move(opener)) {}

bool DesktopShareSheet::SdlClipboard(const std::string& text) {
    // SDL's clipboard needs the video subsystem; without it, false sends Share to the log.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void DesktopShareSheet::Share(const ShareContent& content) {
    bool windowed = clipboard_ && clipboard_(content.text);
    if (windowed)
        engine::Log::Write("share: text copied to the clipboard");
    else
        engine::Log::Write("share: " + content.text);
    for (const std::string& file : content.files) engine::Log::Write("share: file " + file);
    // A file manager popping up makes sense only in front of a player.
    if (!windowed || content.files.empty()) return;
    // Opens one folder, that of the first file, even if the others lie elsewhere.
    std::string folder = std::filesystem::path(content.files.front()).parent_path().string();
    // Without an injected opener, the shared one is used.
    UrlOpener& opener = opener_ ? *opener_ : UrlOpener::Shared();
    opener.OpenFolder(folder);
}

}  // namespace platform
