// Every scene of the demo's build order, run headless as its file has it and again with the
// objects of every scene file in reverse order, logs the same lines on every frame (taken as a
// set per frame: what one frame does in one order it does in the other). Scenes and input
// scripts are found, never listed: scenes from demo/game.json, scripts from demo/input, each
// paired with the scenes its opening comment names (a script that names none runs from build
// index 0, as `waymark run --input` would). Each scene also runs without a script, with the
// control scheme of a phone and of a desktop.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DemoSession.h"
#include "waymark/core/Log.h"
#include "waymark/core/Random.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/platform/Platform.h"

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

struct DemoRun {
    int buildIndex;
    std::string script;  // a file of demo/input, or empty
    RuntimePlatform platform;

    std::string Name(const ProjectFile& project) const {
        return Concat(project.scenes[static_cast<size_t>(buildIndex)].name, " with ",
                      script.empty() ? "no script" : fs::path(script).filename().string(), " on ",
                      Platform::Name(platform));
    }
};

// Lines of a frame, sorted, each with its level.
using FrameLog = std::map<uint64_t, std::multiset<std::string>>;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The words of a script's opening comment lines.
std::set<std::string> HeaderWords(const fs::path& script) {
    std::set<std::string> words;
    std::istringstream in(ReadFile(script));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '#') break;
        std::string word;
        for (char c : line + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

std::vector<DemoRun> FindRuns(const ProjectFile& project, const fs::path& inputDir) {
    std::vector<DemoRun> runs;
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(inputDir))
        if (e.path().extension() == ".txt") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::WindowsPlayer}) {
        for (size_t i = 0; i < project.scenes.size(); ++i)
            runs.push_back({static_cast<int>(i), "", platform});
        for (const fs::path& script : scripts) {
            const std::set<std::string> words = HeaderWords(script);
            bool named = false;
            for (size_t i = 0; i < project.scenes.size(); ++i)
                if (words.count(project.scenes[i].name)) {
                    runs.push_back({static_cast<int>(i), script.string(), platform});
                    named = true;
                }
            if (!named) runs.push_back({0, script.string(), platform});
        }
    }
    return runs;
}

// Runs one case of the project at `projectFile` until it quits or runs out of frames.
FrameLog RunHeadless(const fs::path& projectFile, const DemoRun& run) {
    Log::SetFrame(0);
    FrameLog frames;
    {
        MemoryLogSink log;
        GameSession session;
        Random::Global().Seed(1);
        Platform::SetOverride(run.platform);
        const ::testing::AssertionResult started =
            StartGame(session, projectFile.string(), run.buildIndex, run.script);
        EXPECT_TRUE(started);
        // `waymark run`'s 600 frames, or until the script quits (the walkthrough plays the whole
        // game, title to title, in about 2400).
        const int limit = run.script.empty() ? 600 : 3000;
        for (int i = 0; started && i < limit && !session.world().quitRequested(); ++i)
            session.Step(1.f / 60.f);
        for (const MemoryLogSink::Line& l : log.lines)
            if (l.level != LogLevel::Trace)
                frames[l.frame].insert(Concat(LogLevelName(l.level), " ", l.text));
    }
    Platform::ClearOverride();
    return frames;
}

// Every scene file of the build order, its objects in reverse order. The files list objects
// flat, children in the order of the file, so every list of siblings is reversed.
void ReverseSceneFiles(const ProjectFile& project) {
    for (const BuildScene& scene : project.scenes) {
        const fs::path file = project.root / scene.path;
        auto doc = nlohmann::ordered_json::parse(ReadFile(file), nullptr, true, true);
        auto& objects = doc["objects"];
        std::reverse(objects.begin(), objects.end());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << doc.dump(1);
    }
}

std::string Describe(const std::multiset<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n    " + l;
    return out.empty() ? "\n    (nothing)" : out;
}

TEST(DemoOrderTest, EveryFrameLogsTheSameLinesWithTheObjectsOfEverySceneInReverseOrder) {
    const fs::path demo = WAYMARK_SOURCE_DIR "/demo";
    ProjectFile project;
    LevelReport report;
    ASSERT_TRUE(LoadProjectFile(demo / "game.json", project, report)) << report.Lines().front();
    ASSERT_FALSE(project.scenes.empty());

    // A copy of the whole game, so that the reversed files find their assets where they were.
    const fs::path copy = fs::temp_directory_path() / Concat("waymark-order-", ::getpid());
    fs::remove_all(copy);
    fs::create_directories(copy / "demo");
    fs::copy(demo, copy / "demo", fs::copy_options::recursive);
    const fs::path copyFile = copy / "demo" / "game.json";
    ProjectFile copied;
    ASSERT_TRUE(LoadProjectFile(copyFile, copied, report));

    const std::vector<DemoRun> runs = FindRuns(project, demo / "input");
    std::vector<FrameLog> asWritten;
    for (const DemoRun& run : runs)
        asWritten.push_back(RunHeadless(copyFile, run));
    ReverseSceneFiles(copied);
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(runs[r].Name(project));
        const FrameLog reversed = RunHeadless(copyFile, runs[r]);
        std::set<uint64_t> frames;
        for (const auto& [frame, lines] : asWritten[r])
            frames.insert(frame);
        for (const auto& [frame, lines] : reversed)
            frames.insert(frame);
        const FrameLog& written = asWritten[r];
        const std::multiset<std::string> none;
        for (uint64_t frame : frames) {
            const auto a = written.find(frame), b = reversed.find(frame);
            const auto& want = a == written.end() ? none : a->second;
            const auto& got = b == reversed.end() ? none : b->second;
            if (want != got) {
                ADD_FAILURE() << "frame " << frame << " as written:" << Describe(want)
                              << "\n  in reverse order:" << Describe(got);
                break;  // the first frame that differs says what happened
            }
        }
    }
    fs::remove_all(copy);
}

}  // namespace
}  // namespace waymark::test
