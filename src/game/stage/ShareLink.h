#pragma once
// The game's web site as the share text and the privacy policy link to it. Its host is a
// deployment setting; only a plain host name (with an optional port) is taken, so a setting can
// never turn the link into another kind of address.
#include <string>

class ShareLink {
public:
    static constexpr const char* kDefaultHost = "lumivale.example";
    static constexpr const char* kPath = "/s/Lumivale";

    // Sets the host; false (and the host unchanged) unless it is a plain host name.
    static bool SetHost(const std::string& host);
    static const std::string& Host();
    // "https://" + host + "/s/Lumivale".
    static std::string Url();
    // `text` (a URL from the localisation table) with "$host" replaced by the host.
    static std::string OnHost(const std::string& text);
    // Letters, digits, dots and hyphens, optionally ":" and a port; not empty.
    static bool IsPlainHost(const std::string& host);
};
