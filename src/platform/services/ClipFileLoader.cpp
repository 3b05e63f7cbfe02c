/*
 * Turns a clip's JSON text into validated engine data. Load checks the name and reads the file,
 * Parse runs ReadClip over the document, and the Read helpers descend through parts, sequences,
 * tracks and keys. Any of them can abandon the whole clip by calling Refuse, which throws to
 * Parse, where the reason becomes the error text; no half-built clip is returned. Parts must be
 * read before parents and sequences, because both refer to parts by name and are stored as
 * indices. The `where` strings passed down name the spot in the file for those messages.
 */
#include "platform/services/ClipFileLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/clip/ClipLibrary.h"
#include "engine/core/Log.h"
#include "platform/services/Paths.h"

namespace platform {
namespace {
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kSuffix = ".clip.json";

// A refusal with the reason; caught once per file.
struct Refused {
    std::string why;
};

[[noreturn]] void Refuse(std::string why) {
    throw Refused{std::move(why)};
}

// The fallback covers an absent key only. A key that is present with another type, null included,
// is refused.
float Number(const Json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) Refuse(where + ": \"" + key + "\" must be a number");
    return it->get<float>();
}

// Returns a reference into `obj`, so it is valid only while the parsed document lives.
const Json& Member(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Refuse(where + " has no \"" + key + "\"");
    return *it;
}

std::string Text(const Json& obj, const char* key, const std::string& where) {
    const Json& v = Member(obj, key, where);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        Refuse(where + ": \"" + key + "\" must be a non-empty text");
    return v.get<std::string>();
}

// Overwrites `value` with obj[key] when it is there.
void Take(const Json& obj, const char* key, float& value, const std::string& where,
          float factor = 1) {
    // The 0 passed as fallback is not used, since the key is known to be present.
    if (obj.contains(key)) value = Number(obj, key, 0, where) * factor;
}

// The transform fields of a part or a key, on top of `base`. Positions are in the art's pixels.
engine::ClipTransform ReadTransform(const Json& obj, engine::ClipTransform base,
                                    float unitsPerPixel, const std::string& where) {
    // With 100 pixels per unit, unitsPerPixel is 0.01, so an "x" of 50 becomes 0.5 units.
    // Rotation, scale and alpha are taken as written.
    Take(obj, "x", base.position.x, where, unitsPerPixel);
    Take(obj, "y", base.position.y, where, unitsPerPixel);
    Take(obj, "rotation", base.rotation, where);
    // Read before scaleX and scaleY so that a single axis can override it: "scale" 2 with "scaleX"
    // 3 gives (3, 2).
    if (obj.contains("scale")) base.scale.x = base.scale.y = Number(obj, "scale", 1, where);
    Take(obj, "scaleX", base.scale.x, where);
    Take(obj, "scaleY", base.scale.y, where);
    Take(obj, "alpha", base.alpha, where);
    return base;
}

struct EaseName {
    const char* name;
    engine::Ease ease;
};
// Names are matched exactly, including case. "hold" is not listed because ReadEase handles it as
// an interpolation mode and not as a curve.
constexpr EaseName kEases[] = {
    {"linear", engine::Ease::Linear},       {"inSine", engine::Ease::InSine},
    {"outSine", engine::Ease::OutSine},     {"inOutSine", engine::Ease::InOutSine},
    {"inQuad", engine::Ease::InQuad},       {"outQuad", engine::Ease::OutQuad},
    {"inOutQuad", engine::Ease::InOutQuad}, {"inCubic", engine::Ease::InCubic},
    {"outCubic", engine::Ease::OutCubic},   {"inOutCubic", engine::Ease::InOutCubic},
    {"inExpo", engine::Ease::InExpo},       {"outExpo", engine::Ease::OutExpo},
    {"inOutExpo", engine::Ease::InOutExpo},
};

void ReadEase(const Json& obj, engine::ClipKey& key, const std::string& where) {
    auto it = obj.find("ease");
    // Without "ease" the key keeps ClipKey's own defaults; an ease is not inherited from the
    // previous key.
    if (it == obj.end()) return;
    if (!it->is_string()) Refuse(where + ": \"ease\" must be a text");
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "hold") {
        key.interpolation = engine::ClipInterpolation::Hold;
        return;
    }
    for (const EaseName& e : kEases)
        if (name == e.name) {
            key.ease = e.ease;
            return;
        }
    Refuse(where + ": unknown ease \"" + name + "\"");
}

// A picture path inside the clips folder: relative, without "..", an SVG or PNG that exists.
std::string PicturePath(const std::string& image, const fs::path& dir, const std::string& where) {
    // The check works on path components, so a file called "a..b.png" passes while "x/../y.png" is
    // refused, even though it would resolve inside the folder.
    fs::path rel(image);
    if (rel.is_absolute() ||
        std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; }))
        Refuse(where + ": image \"" + image + "\" must stay inside the clips folder");
    // The comparison is case-sensitive: "hero.PNG" is refused.
    std::string ext = rel.extension().string();
    if (ext != ".svg" && ext != ".png")
        Refuse(where + ": image \"" + image + "\" is not an SVG or PNG");
    fs::path full = dir / rel;
    std::error_code ec;
    // With the error_code form, a path that cannot be examined is reported as missing and does not
    // throw a filesystem error past Parse, which does not catch one.
    if (!fs::is_regular_file(full, ec)) Refuse(where + ": image \"" + image + "\" does not exist");
    return full.string();
}

engine::ClipPart ReadPart(const Json& p, size_t index, float ppu, const fs::path& dir) {
    // Counted from 1 for the reader of the message, and replaced by the part's name as soon as
    // that is known.
    std::string where = "part " + std::to_string(index + 1);
    if (!p.is_object()) Refuse(where + " is not an object");
    engine::ClipPart part;
    part.name = Text(p, "name", where);
    where = "part \"" + part.name + "\"";
    part.sprite = engine::Sprite::FromFile(PicturePath(Text(p, "image", where), dir, where), ppu);
    if (auto it = p.find("pivot"); it != p.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            Refuse(where + ": \"pivot\" must be [x, y]");
        // Written from the picture's top-left, as the picture's own coordinates run.
        part.sprite.pivot = {(*it)[0].get<float>(), 1.0f - (*it)[1].get<float>()};
    }
    // The pose starts from a default ClipTransform, so fields left out of the part keep the
    // engine's defaults.
    part.rest = ReadTransform(p, {}, 1.0f / ppu, where);
    return part;
}

// Needs clip.parts filled already, both to turn the part name into an index and to start from that
// part's rest pose.
engine::ClipTrack ReadTrack(const engine::ClipData& clip, const std::string& partName,
                            const Json& keys, const std::string& seqWhere, float ppu) {
    std::string where = seqWhere + " part \"" + partName + "\"";
    engine::ClipTrack track;
    track.part = clip.FindPart(partName);
    // Must come before the rest pose lookup below, which uses the index on clip.parts.
    if (track.part < 0)
        Refuse(seqWhere + " names part \"" + partName + "\", which the clip does not list");
    if (!keys.is_array() || keys.empty()) Refuse(where + ": keys must be a non-empty list");
    // A key leaves out what stays as it was: the part's rest pose, then the previous key.
    engine::ClipTransform carried = clip.parts[track.part].rest;
    for (const Json& k : keys) {
        if (!k.is_object()) Refuse(where + ": a key is not an object");
        const Json& frame = Member(k, "frame", where + " key");
        if (!frame.is_number_integer()) Refuse(where + ": \"frame\" must be a whole number");
        engine::ClipKey key;
        key.frame = frame.get<int>();
        std::string keyWhere = where + " frame " + std::to_string(key.frame);
        // Lays the key's fields over the carried pose. At 100 pixels per unit, a key with "x" 100
        // followed by one with just "alpha" 0 gives the second key x = 1 and alpha 0.
        key.value = ReadTransform(k, carried, 1.0f / ppu, keyWhere);
        ReadEase(k, key, keyWhere);
        // The merged pose is carried on, not just the fields this key wrote, so a value holds
        // through later keys until one of them changes it.
        carried = key.value;
        track.keys.push_back(key);
    }
    return track;
}

engine::ClipSequence ReadSequence(const engine::ClipData& clip, const Json& s, size_t index,
                                  float ppu) {
    std::string where = "sequence " + std::to_string(index + 1);
    if (!s.is_object()) Refuse(where + " is not an object");
    engine::ClipSequence seq;
    seq.name = Text(s, "name", where);
    where = "sequence \"" + seq.name + "\"";
    const Json& frames = Member(s, "frames", where);
    if (!frames.is_number_integer()) Refuse(where + ": \"frames\" must be a whole number");
    seq.frameCount = frames.get<int>();
    // A sequence without "tracks" is accepted here and has no tracks. The ordered JSON type keeps
    // the tracks in the order the file lists them.
    if (auto it = s.find("tracks"); it != s.end()) {
        if (!it->is_object()) Refuse(where + ": \"tracks\" must map part names to keys");
        for (auto& [partName, keys] : it->items())
            seq.tracks.push_back(ReadTrack(clip, partName, keys, where, ppu));
    }
    return seq;
}

engine::ClipData ReadClip(const Json& doc, const std::string& clipName, const fs::path& dir) {
    if (!doc.is_object()) Refuse("the file is not a JSON object");
    engine::ClipData clip;
    clip.name = clipName;
    clip.frameRate = Number(doc, "frameRate", 30, "the clip");
    float ppu = Number(doc, "pixelsPerUnit", 100, "the clip");
    // Needed before any part is read, because positions are scaled by 1 / ppu. A positive number
    // too small for a float becomes 0 and is refused as well.
    if (!(ppu > 0)) Refuse("\"pixelsPerUnit\" must be above 0");
    const Json& parts = Member(doc, "parts", "the clip");
    if (!parts.is_array()) Refuse("\"parts\" must be a list");
    for (size_t i = 0; i < parts.size(); ++i) clip.parts.push_back(ReadPart(parts[i], i, ppu, dir));
    // Parents by name, once every part is known (a part may be drawn before its parent).
    for (size_t i = 0; i < parts.size(); ++i) {
        // clip.parts was filled in step with the JSON list, so index i means the same part in
        // both.
        auto it = parts[i].find("parent");
        if (it == parts[i].end()) continue;
        std::string where = "part \"" + clip.parts[i].name + "\"";
        if (!it->is_string()) Refuse(where + ": \"parent\" must be a part name");
        // FindPart gives a negative index for an unknown name. A part without "parent" skipped
        // this step and keeps ClipPart's default.
        clip.parts[i].parent = clip.FindPart(it->get<std::string>());
        if (clip.parts[i].parent < 0)
            Refuse(where + " names parent \"" + it->get<std::string>() +
                   "\", which the clip does not list");
    }
    const Json& sequences = Member(doc, "sequences", "the clip");
    if (!sequences.is_array()) Refuse("\"sequences\" must be a list");
    for (size_t i = 0; i < sequences.size(); ++i)
        clip.sequences.push_back(ReadSequence(clip, sequences[i], i, ppu));
    // Runs last, on the complete clip; an empty string means it is valid, and any other text
    // becomes the refusal reason.
    if (std::string e = clip.Validate(); !e.empty()) Refuse(e);
    return clip;
}

// Slashes and dots are excluded, so a name that passes cannot lead FileOf out of the clips folder.
// Only ASCII letters and digits count, whatever the locale.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}
}  // namespace

ClipFileLoader::ClipFileLoader(std::string clipsDir) {
    std::error_code ec;
    fs::path abs = fs::absolute(clipsDir, ec);
    // Made absolute once, so a later change of working directory does not move the folder. If that
    // fails, the path is kept as given.
    clipsDir_ = ec ? clipsDir : abs.lexically_normal().string();
}

std::string ClipFileLoader::DefaultDir() {
    return Paths::Join(Paths::AssetDir(), "clips");
}

// Builds the path without checking the name; Load checks it before opening anything.
std::string ClipFileLoader::FileOf(const std::string& clipName) const {
    return Paths::Join(clipsDir_, clipName + kSuffix);
}

std::shared_ptr<const engine::ClipData> ClipFileLoader::Parse(const std::string& text,
                                                              const std::string& clipName,
                                                              std::string& error) const {
    try {
        Json doc = Json::parse(text);
        // Picture paths are resolved against clipsDir_ even though the text comes from the caller.
        // `error` is written only on refusal, so on success it keeps what it held.
        auto clip = std::make_shared<engine::ClipData>(ReadClip(doc, clipName, clipsDir_));
        clip->source = FileOf(clipName);
        return clip;
    } catch (const Refused& r) {
        error = r.why;
    } catch (const Json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
    }
    return nullptr;
}

std::shared_ptr<const engine::ClipData> ClipFileLoader::Load(const std::string& clipName) const {
    // Worked out before the name check because the log line needs it for a refused name too.
    const std::string file = FileOf(clipName);
    std::string error;
    std::shared_ptr<const engine::ClipData> clip;
    if (!IsPlainName(clipName)) {
        error = "a clip name is letters, digits, '_' and '-' only";
    } else if (std::ifstream in(file, std::ios::binary); !in) {
        error = "no such file";
    } else {
        std::stringstream content;
        // An empty file leaves the text empty, which Parse then refuses as malformed JSON.
        content << in.rdbuf();
        clip = Parse(content.str(), clipName, error);
    }
    if (!clip) engine::Log::Write("clip: cannot load " + file + ": " + error);
    return clip;
}

std::vector<std::string> ClipFileLoader::ClipNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be opened gives an empty list and no exception.
    for (const auto& entry : fs::directory_iterator(clipsDir_, ec)) {
        std::string file = entry.path().filename().string();
        const size_t n = std::char_traits<char>::length(kSuffix);
        // "intro.clip.json" has 15 characters and the suffix 10, leaving "intro". The strict
        // comparison leaves out a file named just ".clip.json", which would give an empty name.
        if (file.size() > n && file.compare(file.size() - n, n, kSuffix) == 0)
            names.push_back(file.substr(0, file.size() - n));
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

void ClipFileLoader::Install() {
    // The loader is built once here and kept inside the lambda, so the default folder is fixed
    // when Install runs.
    engine::ClipLibrary::SetLoader(
        [loader = ClipFileLoader()](const std::string& clipName) { return loader.Load(clipName); });
}

}  // namespace platform
