#pragma once
// Every term key the game asks the localisation table for, in one place: code names its texts
// through these, and a test checks that each key has a text in all three languages.
// To add a text: add its constant here and to kFixedTermKeys (or a stage text to kStageTermKeys),
// then its three lines (Japanese, English, TraditionalChinese) to assets/i18n/terms.tsv.
#include <string>
#include <vector>

#include "game/ads/AdsStatus.h"

namespace TermKeys {

inline constexpr const char* kSplashExplain = "splash_explain";  // the splash screen's advice
inline constexpr const char* kError = "Error";                   // a message box's title

// Every constant above.
inline constexpr const char* kFixedTermKeys[] = {kSplashExplain, kError};

// The stage flow, its screens, bubbles and share texts.
inline constexpr const char* kStageTermKeys[] = {
    "stage",
    "target_score",
    "messaeg_need_score",
    "game_over",
    "all_stage_clear",
    "stage_clear",
    "title_tagline",
    "start_button",
    "continue_button",
    "title_button",
    "share_button",
    "privacy_button",
    "skip_button",
    "loading",
    "song_load_error",
    "speak_op1",
    "speak_op2",
    "speak_op3",
    "explain_op1",
    "explain_op2",
    "explain_op3",
    "speak_after_stage1_1",
    "speak_after_stage1_2",
    "speak_after_stage1_3",
    "speak_after_stage2_1",
    "speak_after_stage2_2",
    "speak_after_stage2_3",
    "share_gameover",
    "share_allclear",
    "hashtag",
    "PrivacyPolicyUrl",
};

// The pause menu, the settings screen and the calibration.
inline constexpr const char* kComfortTermKeys[] = {
    "pause_title",
    "pause_resume",
    "pause_restart",
    "pause_to_title",
    "settings_button",
    "settings_title",
    "settings_master_volume",
    "settings_music_volume",
    "settings_effects_volume",
    "settings_lane_key",
    "settings_full_screen",
    "settings_audio_offset",
    "settings_input_offset",
    "settings_reduce_flashing",
    "settings_language",
    "settings_language_system",
    "settings_calibrate",
    "settings_back",
    "settings_on",
    "settings_off",
    "settings_press_key",
    "settings_help",
    "calibration_title",
    "calibration_audio_help",
    "calibration_visual_help",
    "calibration_taps",
    "calibration_result",
    "calibration_propose_audio",
    "calibration_propose_input",
    "calibration_uneven",
    "calibration_keys",
};

// The message for an ad flow that ended with `status`: "AdsStatus/NOFILL".
std::string ForAdsStatus(AdsStatus status);

// Every key the game may ask for: the fixed ones, the stage texts, the comforts' texts and one per
// ad status.
std::vector<std::string> All();

}  // namespace TermKeys
