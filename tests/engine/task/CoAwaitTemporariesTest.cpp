// g++ 12 destroys a lambda temporary that captures by value twice when it stands inside a
// co_await expression (`co_await WaitUntil([p] { ... })` frees `p` twice). Until the compiler is
// fixed the code base names such lambdas first; this test keeps it that way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The co_await statements of `text` (up to the `;` that ends each).
std::vector<std::pair<size_t, std::string>> CoAwaitStatements(const std::string& text) {
    std::vector<std::pair<size_t, std::string>> out;
    for (size_t at = text.find("co_await"); at != std::string::npos;
         at = text.find("co_await", at + 8)) {
        int depth = 0;
        size_t i = at;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            if (c == ';' && depth <= 0) break;
        }
        out.emplace_back(at, text.substr(at, i - at));
    }
    return out;
}

bool CapturesByValue(const std::string& captures) {
    std::stringstream in(captures);
    std::string item;
    while (std::getline(in, item, ',')) {
        item.erase(0, item.find_first_not_of(" \t\n"));
        if (!item.empty() && item[0] != '&' && item.rfind("this", 0) != 0) return true;
    }
    return false;
}
}  // namespace

TEST(CoAwaitTemporaries, NoValueCapturingLambdaStandsInsideACoAwait) {
    fs::path root = fs::path(LUMIVALE_ASSET_DIR).parent_path();
    const std::regex lambda(R"(\[([^\[\]]*)\]\s*(\(|\{|mutable))");
    std::vector<std::string> offenders;
    for (const char* dir : {"src", "tests", "bench", "tools"}) {
        if (!fs::exists(root / dir)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / dir)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            if (entry.path().filename() == "CoAwaitTemporariesTest.cpp") continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            std::string text = content.str();
            for (auto& [at, stmt] : CoAwaitStatements(text)) {
                for (std::sregex_iterator m(stmt.begin(), stmt.end(), lambda), end; m != end; ++m) {
                    if (!CapturesByValue((*m)[1].str())) continue;
                    size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
                    offenders.push_back(entry.path().string() + ":" + std::to_string(line));
                }
            }
        }
    }
    EXPECT_TRUE(offenders.empty())
        << "name these lambdas before the co_await: " << ::testing::PrintToString(offenders);
}
