// The end of a run: its screenshot, the share text with the score and the link, and the privacy
// policy page.
#include "engine/core/Log.h"
#include "game/stage/ScoreText.h"
#include "game/stage/ShareLink.h"
#include "game/stage/StageManager.h"
#include "platform/ScreenCapture.h"
#include "platform/services/Paths.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "rhythm/Statistics.h"

void StageManager::SaveScreenShot() {
    // The screen as last drawn: the song's end, before any result panel.
    platform::RgbImage image = platform::ScreenCapture::Capture();
    ScreenShotfilePath =
        platform::Paths::Join(platform::Paths::TemporaryCacheDir(), "shared img.png");
    if (image.Empty()) {
        engine::Log::Write("error: no frame to take a screenshot of");
        return;
    }
    // Through a temporary file: the old screenshot stays whole until the new one is.
    if (!platform::ScreenCapture::WritePng(image, ScreenShotfilePath))
        engine::Log::Write("error: screenshot not written: " + ScreenShotfilePath);
}

std::string StageManager::ShareText() const {
    const std::string text = T(allClear ? "share_allclear" : "share_gameover");
    return ScoreText::Fill(text, statsSystem->score) + " " + ShareLink::Url() + " " + T("hashtag");
}

void StageManager::OnPushShareButton() {
    platform::ShareContent content;
    content.text = ShareText();
    content.files.push_back(ScreenShotfilePath);
    platform::ShareSheet::Shared().Share(content);
}

void StageManager::OpenPrivacyPolicy() {
    platform::UrlOpener::Shared().OpenUrl(ShareLink::OnHost(T("PrivacyPolicyUrl")));
}
