#pragma once
// Where the sounds made at build time live (the voices folder beside the generated songs).
#include <string>

class GeneratedSounds {
public:
    // The path of `file` ("speak1.wav", "cry.wav", ...).
    static std::string Path(const std::string& file);
};
