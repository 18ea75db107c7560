#pragma once
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/FrameTimes.h"

namespace tavrill {

class Engine;
class Window;

// Runs the game: headless on a stepped clock, or in a window on the real one.
class Application {
public:
    using ReportSection = std::function<void(nlohmann::ordered_json&)>;

    explicit Application(AppOptions options);
    int Run();
    // Later layers add what they know to the exit report.
    void AddReportSection(ReportSection section) { _reportSections.push_back(std::move(section)); }

private:
    bool LimitReached(const Engine& engine) const;
    double NextStep(const Engine& engine, double dt) const;
    static double FrameSeconds();
    bool AttachWindow(Engine& engine, Window& window);
    int RunHeadless(Engine& engine);
    int RunWindowed(Engine& engine, Window& window);
    void FinishRun(Engine& engine);
    bool WriteReport(const Engine& engine) const;

    AppOptions _options;
    std::vector<ReportSection> _reportSections;
    FrameTimes _frameTimes;
};

}  // namespace tavrill
