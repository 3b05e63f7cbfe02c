#include "rhythm/ChartLoader.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rhythm {

namespace {

using nlohmann::json;

int64_t SampleField(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < 0)
        throw ChartError(where + ": \"" + key + "\" must be a sample index");
    return it->get<int64_t>();
}

// j[key] as an int, `fallback` when it is missing. Fractions are cut to whole numbers as before;
// a number beyond int, or of another kind, is refused rather than converted.
int IntField(const json& j, const char* key, int fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (it->is_number_integer() && !it->is_number_unsigned() && it->get<int64_t>() >= kMin &&
        it->get<int64_t>() <= kMax)
        return static_cast<int>(it->get<int64_t>());
    if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(kMax))
        return static_cast<int>(it->get<uint64_t>());
    if (it->is_number_float() && it->get<double>() > kMin - 1 && it->get<double>() < kMax + 1.0)
        return static_cast<int>(it->get<double>());
    throw ChartError(where + ": \"" + key + "\" must be a whole number within range");
}

ChartNote ReadNote(const json& j, double rate, const std::string& where) {
    if (!j.is_object()) throw ChartError(where + ": not an object");
    ChartNote note;
    const std::string type = j.value("type", "");
    if (type == "tap")
        note.type = NoteType::Tap;
    else if (type == "long")
        note.type = NoteType::Long;
    else if (type == "swipe")
        note.type = NoteType::Swipe;
    else
        throw ChartError(where + ": unknown type \"" + type + "\"");
    note.lane = IntField(j, "lane", -1, where);
    if (note.lane < 0 || note.lane >= kLaneCount) throw ChartError(where + ": lane must be 0 to 3");
    const int64_t at = SampleField(j, "at", where);
    note.time = static_cast<double>(at) / rate;
    note.endTime = note.time;
    if (note.type == NoteType::Long) {
        const int64_t until = SampleField(j, "until", where);
        if (until <= at) throw ChartError(where + ": a long note must end after it starts");
        note.endTime = static_cast<double>(until) / rate;
    }
    if (note.type == NoteType::Swipe) {
        auto direction = DirectionFromName(j.value("direction", ""));
        if (!direction)
            throw ChartError(where + ": swipe needs a direction left, right, up or down");
        note.direction = *direction;
    }
    return note;
}

Chart ReadChart(const json& doc, const std::string& name) {
    if (!doc.is_object()) throw ChartError(name + ": not a chart object");
    if (IntField(doc, "format", 0, name) != 1)
        throw ChartError(name + ": unsupported chart format");
    const int rate = IntField(doc, "sampleRate", 0, name);
    if (rate <= 0) throw ChartError(name + ": missing sampleRate");
    Chart chart;
    chart.title = doc.value("title", "");
    chart.stage = IntField(doc, "stage", 0, name);
    chart.tempo = IntField(doc, "tempo", 0, name);
    chart.audioFile = doc.value("audio", "");
    // The music sits beside the chart; a name that could reach elsewhere is refused.
    if (chart.audioFile.find('/') != std::string::npos ||
        chart.audioFile.find('\\') != std::string::npos || chart.audioFile == ".." ||
        chart.audioFile == ".")
        throw ChartError(name + ": \"audio\" must be a plain file name");
    chart.length = static_cast<double>(SampleField(doc, "lengthSamples", name)) / rate;
    for (const auto& s : doc.value("sections", json::array()))
        chart.sections.push_back(
            {s.value("name", ""),
             static_cast<double>(IntField(s, "at", 0, name + ": section")) / rate});
    const json notes = doc.value("notes", json::array());
    if (!notes.is_array()) throw ChartError(name + ": \"notes\" must be a list");
    for (size_t i = 0; i < notes.size(); ++i)
        chart.notes.push_back(ReadNote(notes[i], rate, name + ": note " + std::to_string(i)));
    std::stable_sort(chart.notes.begin(), chart.notes.end(),
                     [](const ChartNote& a, const ChartNote& b) {
                         return a.time != b.time ? a.time < b.time : a.lane < b.lane;
                     });
    return chart;
}

}  // namespace

Chart ChartLoader::Parse(const std::string& text, const std::string& name) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw ChartError(name + ": not JSON: " + e.what());
    }
    try {
        return ReadChart(doc, name);
    } catch (const json::type_error& e) {
        // A member of the wrong kind ("format": "1", a section that is a number...).
        throw ChartError(name + ": a member has the wrong type: " + e.what());
    }
}

Chart ChartLoader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ChartError(path + ": cannot read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

}  // namespace rhythm
