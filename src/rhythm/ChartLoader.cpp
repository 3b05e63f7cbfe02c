/*
 * Turns chart JSON into a Chart. Load reads the whole file and hands its text to Parse, which
 * checks the header fields, turns sample counts into seconds and builds the notes one by one
 * through ReadNote. The checks made here throw ChartError with a prefix naming the chart and, for
 * a note, its position. The notes leave sorted by time and then lane, the order Judge depends on.
 */
#include "rhythm/ChartLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rhythm {

namespace {

using nlohmann::json;

// Zero is a valid index. A missing key, a negative number or a fraction such as 10.5 is refused,
// with `where` as the start of the message.
int64_t SampleField(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < 0)
        throw ChartError(where + ": \"" + key + "\" must be a sample index");
    return it->get<int64_t>();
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
    // A missing lane reads as -1 and so fails the range check instead of quietly landing in lane
    // 0. Swipes need a lane too.
    note.lane = j.value("lane", -1);
    if (note.lane < 0 || note.lane >= kLaneCount) throw ChartError(where + ": lane must be 0 to 3");
    const int64_t at = SampleField(j, "at", where);
    note.time = static_cast<double>(at) / rate;
    note.endTime = note.time;
    if (note.type == NoteType::Long) {
        const int64_t until = SampleField(j, "until", where);
        // Compared in whole samples, before the division can round. At rate 44100, `at` 44100 and
        // `until` 66150 give a hold from 1.0 to 1.5 seconds.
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

}  // namespace

Chart ChartLoader::Parse(const std::string& text, const std::string& name) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw ChartError(name + ": not JSON: " + e.what());
    }
    if (!doc.is_object()) throw ChartError(name + ": not a chart object");
    if (doc.value("format", 0) != 1) throw ChartError(name + ": unsupported chart format");
    const int rate = doc.value("sampleRate", 0);
    // The rate divides the sample counts below, so zero has to be stopped here.
    if (rate <= 0) throw ChartError(name + ": missing sampleRate");
    Chart chart;
    chart.title = doc.value("title", "");
    chart.stage = doc.value("stage", 0);
    chart.tempo = doc.value("tempo", 0);
    chart.audioFile = doc.value("audio", "");
    // The music sits beside the chart; a name that could reach elsewhere is refused.
    if (chart.audioFile.find('/') != std::string::npos ||
        chart.audioFile.find('\\') != std::string::npos || chart.audioFile == ".." ||
        chart.audioFile == ".")
        throw ChartError(name + ": \"audio\" must be a plain file name");
    chart.length = static_cast<double>(SampleField(doc, "lengthSamples", name)) / rate;
    for (const auto& s : doc.value("sections", json::array()))
        chart.sections.push_back(
            {s.value("name", ""), static_cast<double>(s.value("at", 0)) / rate});
    const json notes = doc.value("notes", json::array());
    if (!notes.is_array()) throw ChartError(name + ": \"notes\" must be a list");
    // The number in an error message is the note's position in the file, which can differ from its
    // index once the list is sorted.
    for (size_t i = 0; i < notes.size(); ++i)
        chart.notes.push_back(ReadNote(notes[i], rate, name + ": note " + std::to_string(i)));
    // Notes equal in both time and lane keep their file order, so the indexes that verdicts carry
    // are the same on every load.
    std::stable_sort(chart.notes.begin(), chart.notes.end(),
                     [](const ChartNote& a, const ChartNote& b) {
                         return a.time != b.time ? a.time < b.time : a.lane < b.lane;
                     });
    return chart;
}

Chart ChartLoader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ChartError(path + ": cannot read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

}  // namespace rhythm
