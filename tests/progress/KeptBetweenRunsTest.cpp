// Saves and settings kept between runs when the project says "persist": the save file's reader,
// its atomic replacement, the project setting, and two runs of the command.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/ProjectCopy.h"
#include "support/RunWaymark.h"
#include "waymark/core/ClassWide.h"
#include "waymark/game/progress/SaveSystem.h"
#include "waymark/game/progress/SettingsSystem.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/save/SaveFile.h"

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

// Covers the path from project setting to kept file in stages: the persist setting is parsed, save
// text is parsed, a file is written and replaced, and then the built headless command is run. The
// first stages call the functions directly with small inputs. The last starts separate processes
// that share one data folder, so the order of its runs matters: the first writes the save, the
// second reads it, and the third meets half of it. Joined turns a report into one text, so that a
// case can look for a fragment without knowing which line holds it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(KeptBetweenRunsTest, TheProjectNamesAPlainFileName) {
    // Each case is put into a project that is otherwise the same, so the persist value alone
    // decides the outcome.
    struct Case {
        const char* persist;
        const char* problem;  // "" when it is taken
    } cases[] = {
        {R"({"file": "save.json"})", ""},
        {R"({"file": "save.json", "folder": "Keeper's Lodge"})", ""},
        {R"({"file": "../save.json"})", "/persist/file: expected a plain file name"},
        {R"({"file": "saves/save.json"})", "contains a folder separator"},
        {R"({"file": "/tmp/save.json"})", "contains a folder separator"},
        {R"({"file": ".."})", "contains \"..\""},
        {R"({"file": ""})", "is empty"},
        {R"({"file": 3})", "/persist/file: expected a string, got"},
        {R"({"folder": "Lodge"})", "/persist: missing key \"file\""},
        {R"({"file": "s.json", "folder": "a/b"})", "/persist/folder: expected a plain folder name"},
        {R"({"file": "s.json", "path": "x"})", "/persist/path: unknown field \"path\""},
        {R"("save.json")", "/persist: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persist);
        Json doc = Json::parse(R"({"scenes": ["scenes/Start.scene.json"]})");
        doc["persist"] = Json::parse(c.persist);
        // A new project and report for each case, so that a line reported by an earlier case
        // cannot satisfy the search of a later one.
        ProjectFile p;
        LevelReport report;
        const bool ok = ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/demo/game.json", p, report);
        // Accepted cases need their own branch: an empty text is found in any string, so the
        // search below would pass for them whatever was reported.
        if (*c.problem == 0) {
            EXPECT_TRUE(ok) << ::testing::PrintToString(report.Lines());
            EXPECT_FALSE(p.settings.persist.file.empty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(Joined(report.Lines()).find(c.problem), std::string::npos)
                << Joined(report.Lines());
        }
    }
    ProjectSettings s;
    // Characters unfit for a folder name are dropped, not replaced: the apostrophe, the colon and
    // the slash go while the spaces stay, so "Part/Two" closes up to "PartTwo".
    s.title = "The Keeper's Lodge: Part/Two";
    EXPECT_EQ(GameFolderName(s), "The Keepers Lodge PartTwo");
    // A title of ".." would lead to the parent folder if it were used as it stands, so the fixed
    // name takes its place.
    s.title = "..";
    EXPECT_EQ(GameFolderName(s), "Waymark game");
    // The title is still ".." here, which shows that a folder given by the project goes before the
    // title.
    s.persist.folder = "lodge";
    EXPECT_EQ(GameFolderName(s), "lodge");
}

TEST(KeptBetweenRunsTest, ADamagedSaveFileIsRefusedWhole) {
    // The parser checks names, types and ranges against this list, so the cases below depend on
    // the values of SaveSystem, SettingsSystem and CameraHeadBob being in it.
    const auto& kept = KeptValues::All();
    // One value each of integer, decimal and boolean type, and one name that is not in the list.
    // The first damaged case is cut from this text, so it must stay valid as a whole.
    const std::string good = R"({"waymarkSave": 1, "values": {"SaveSystem.saveNo": 2,
        "SettingsSystem.Audio": 35.5, "SettingsSystem.LoudJumpscares": true, "Later.value": 1}})";
    SavedValues saved;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseSaveFile(good, "save.json", kept, saved, problems))
        << ::testing::PrintToString(problems);
    // A name that nothing claims does not make the file damaged: parsing succeeds and the name is
    // handed back in unknown.
    EXPECT_EQ(saved.unknown, std::vector<std::string>{"Later.value"});

    // The text is a std::string because the first case comes from substr, whose temporary result a
    // plain pointer would outlive. Among the numbers, 4294967296 is 2 to the power 32 and would
    // turn into 0 if it were cut to 32 bits, so it has to be refused rather than converted. The
    // last case repeats a key, which a JSON reader may otherwise settle silently by keeping one of
    // the two values.
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {good.substr(0, good.size() / 2), "save.json:"},
        {"", "save.json:"},
        {"[1, 2]", "expected an object, got an array"},
        {R"({"values": {}})", "missing \"waymarkSave\""},
        {R"({"waymarkSave": 2, "values": {}})", "a save file of another version"},
        {R"({"waymarkSave": 1})", "/values: expected an object"},
        {R"({"waymarkSave": 1, "values": {"SaveSystem.saveNo": 2.5}})",
         "/values/SaveSystem.saveNo: expected a 32-bit integer"},
        {R"({"waymarkSave": 1, "values": {"SaveSystem.saveNo": 4294967296}})",
         "/values/SaveSystem.saveNo: expected a 32-bit integer"},
        {R"({"waymarkSave": 1, "values": {"SettingsSystem.LoudJumpscares": 1}})",
         "expected true or false"},
        {R"({"waymarkSave": 1, "values": {"CameraHeadBob.comfort": 7}})",
         "/values/CameraHeadBob.comfort: expected a number from -1 to 1"},
        {R"({"waymarkSave": 1, "values": {"SaveSystem.saveNo": 1, "SaveSystem.saveNo": 2}})",
         "save.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list is shared by all cases, so it is emptied to keep the message of one case from
        // answering for the next.
        problems.clear();
        EXPECT_FALSE(ParseSaveFile(c.text, "save.json", kept, saved, problems));
        EXPECT_NE(Joined(problems).find(c.problem), std::string::npos) << Joined(problems);
    }
}

TEST(KeptBetweenRunsTest, AFileIsReplacedWholeOrNotAtAll) {
    ProjectCopy dir(WAYMARK_SOURCE_DIR "/tests/data/save");
    const fs::path file = dir / "data/Game/save.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "first", error)) << error;
    // The second write meets an existing file, which is the replacement that the name of the test
    // speaks of.
    ASSERT_TRUE(WriteFileAtomically(file, "second", error)) << error;
    EXPECT_EQ(dir.Read("data/Game/save.json"), "second");
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename(), "save.json") << "no temporary file is left";
    // A folder in the file's place: nothing written, the error says why.
    fs::create_directories(dir / "data/Game/blocked.json");
    EXPECT_FALSE(WriteFileAtomically(dir / "data/Game/blocked.json", "x", error));
    EXPECT_NE(error.find("blocked.json"), std::string::npos) << error;
    // The failed write must also leave what stood in its way as it was.
    EXPECT_TRUE(fs::is_directory(dir / "data/Game/blocked.json"));
}

// Two runs of the command: what the first saved, the second starts from; a save file cut short
// is reported, set aside and ignored.
TEST(KeptBetweenRunsTest, SavesSurviveARestartAndACutShortFileIsIgnored) {
    // The copy serves as a scratch folder for the data; the project itself is run from the source
    // tree.
    ProjectCopy data(WAYMARK_SOURCE_DIR "/tests/data/save/scenes");
    // Pointing the data folder into the copy keeps the user's own saves out of the test. The
    // quotes allow spaces in the path, and the last space separates the assignment from the
    // command that follows it.
    const std::string env = "XDG_DATA_HOME='" + (data / "data").string() + "' ";
    // Each call is a new process, so static values start from their defaults and a number can
    // reach the next run only through the data folder.
    auto run = [&](const std::string& args) {
        return RunCommand("cd '" WAYMARK_SOURCE_DIR "' && " + env +
                          "'" WAYMARK_BINARY_DIR
                          "/apps/waymark/waymark-headless' run tests/data/save/game.json " +
                          args);
    };
    WaymarkRun first = run("--input tests/data/save/save-progress.txt --frames 8");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(first.Has("INFO Saved: 2")) << first.output;
    EXPECT_FALSE(first.Has("Load: ")) << "a first run starts from nothing";
    const std::string saved = data.Read("data/Save Test/save.json");
    EXPECT_NE(saved.find("\"SaveSystem.saveNo\": 2"), std::string::npos) << saved;
    // The search is on the text, so it also fixes the written form: a decimal value keeps its
    // point even when it is whole.
    EXPECT_NE(saved.find("\"SettingsSystem.Sensitivity\": 50.0"), std::string::npos) << saved;

    // No input is given this time, so the stage and the checkpoint must come from the file. The
    // stage is back in frame 0 and the checkpoint follows in frame 1. "Load: 1" is the zero-based
    // index of checkpoint 2, which the first run saved.
    WaymarkRun second = run("--frames 3");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(second.Has("[frame 0] INFO Stage / 3")) << second.output;
    EXPECT_TRUE(second.Has("[frame 1] INFO Load: 1")) << second.output;

    // Half of a valid file stands for a write that was cut off. The same half is expected under
    // the ".damaged" name below, so the content is kept and not thrown away.
    data.Write("data/Save Test/save.json", saved.substr(0, saved.size() / 2));
    WaymarkRun cut = run("--frames 3");
    // A damaged save is reported as an error in the log but does not make the run fail.
    EXPECT_EQ(cut.status, 0) << cut.output;
    EXPECT_TRUE(cut.Has("ERROR Save file damaged: ")) << cut.output;
    EXPECT_TRUE(cut.Has("is ignored: the game starts from the defaults")) << cut.output;
    EXPECT_FALSE(cut.Has("Load: ")) << cut.output;
    EXPECT_EQ(data.Read("data/Save Test/save.json.damaged"), saved.substr(0, saved.size() / 2));
}

}  // namespace
}  // namespace waymark::test
