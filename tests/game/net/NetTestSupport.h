#pragma once
// Helpers for the service-client tests: a private cache folder per test and a way to run the
// headless frame loop until a task ends (file and network work takes real time on other threads).
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/HeadlessHost.h"
#include "engine/task/Task.h"

namespace nettest {

// A fresh folder under /tmp, removed again with the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lumivale-net-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Steps frames until `done` holds or `realSeconds` of wall time pass; returns whether it held.
template <class Pred>
bool StepUntil(engine::HeadlessHost& host, Pred done, double realSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.StepFrame();
    }
    return true;
}

// Runs frames until `task` ends and gives its result (rethrowing its error).
template <class T>
T Finish(engine::HeadlessHost& host, const engine::Task<T>& task, double realSeconds = 10) {
    if (!StepUntil(
            host, [&] { return task.IsCompleted(); }, realSeconds))
        throw std::runtime_error("task did not finish in time");
    return task.GetResult();
}

}  // namespace nettest
