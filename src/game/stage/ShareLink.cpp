/*
 * Keeps one host for the whole program and builds the game's links from it; a new host must pass
 * IsPlainHost before it is stored.
 */
#include "game/stage/ShareLink.h"

#include <cctype>

#include "game/stage/ScoreText.h"

namespace {
std::string& HostSetting() {
    static std::string host = ShareLink::kDefaultHost;
    return host;
}
}  // namespace

bool ShareLink::SetHost(const std::string& host) {
    if (!IsPlainHost(host)) return false;
    HostSetting() = host;
    return true;
}

const std::string& ShareLink::Host() {
    return HostSetting();
}

std::string ShareLink::Url() {
    return "https://" + Host() + kPath;
}

std::string ShareLink::OnHost(const std::string& text) {
    return ScoreText::Replace(text, "$host", Host());
}

bool ShareLink::IsPlainHost(const std::string& host) {
    // Without a colon, find gives npos and the whole text is the name.
    const size_t colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-')
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    const std::string port = host.substr(colon + 1);
    // Five digits at most keep stoi within int: 99999 converts and is then refused by the range
    // check, as is 0.
    if (port.empty() || port.size() > 5) return false;
    for (unsigned char c : port)
        if (!std::isdigit(c)) return false;
    return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}
