/*
 * Resolves a generated sound's file name to its path in the voices folder.
 */
#include "game/speech/GeneratedSounds.h"

#include "platform/services/Paths.h"
#include "rhythm/SongLibrary.h"

std::string GeneratedSounds::Path(const std::string& file) {
    return platform::Paths::Join(rhythm::SongLibrary::DefaultDirectory(), "voices/" + file);
}
