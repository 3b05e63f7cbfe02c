/*
 * Keeps one process-wide ordered list of names in which a name's index is its draw rank. Names are
 * only appended, so a rank once given stays the same.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& List() {
    static auto& names = *new std::vector<std::string>{"Background", "Default", "Foreground"};
    return names;
}
}  // namespace

int SortingLayers::Rank(const std::string& name) {
    auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    // Nothing here removes "Default", so this second search succeeds and unknown names get rank 1.
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

void SortingLayers::Add(const std::string& name) {
    auto& names = List();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

}  // namespace engine
