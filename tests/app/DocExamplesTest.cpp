// Every JSON example in docs/ is what a designer copies: each must pass `waymark lint`. A block
// preceded by `<!-- file: PATH -->` is a file of its document's example game, linted together
// (plain blocks tagged so, such as input scripts, are written beside them, and a "$ waymark run
// game.json ..." block after them is run and must print what it shows);
// any other block is linted on its own: a project (or a key of one), a scene, an object or a
// component (with an object for every target its lists name) or a material.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace waymark::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSource = WAYMARK_SOURCE_DIR;
const std::string kHeadless = WAYMARK_BINARY_DIR "/apps/waymark/waymark-headless";

struct Block {
    std::string where;  // "docs/x.md:12"
    std::string info;   // "json", or "" for a plain block
    std::string text;
    std::string file;  // from <!-- file: PATH -->
};

std::vector<Block> Blocks(const fs::path& doc) {
    std::ifstream in(doc);
    std::vector<Block> out;
    std::string line, previous;
    int number = 0;
    Block* open = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (open) {
            if (line.starts_with("```"))
                open = nullptr;
            else
                open->text += line + "\n";
            continue;
        }
        if (line.starts_with("```")) {
            Block b;
            b.where = "docs/" + doc.filename().string() + ":" + std::to_string(number);
            b.info = line.substr(3);
            const std::string tag = "<!-- file: ";
            if (previous.starts_with(tag))
                b.file = previous.substr(tag.size(), previous.find(" -->") - tag.size());
            out.push_back(b);
            open = &out.back();
        }
        if (!line.empty()) previous = line;
    }
    return out;
}

std::string Output(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int raw = p ? pclose(p) : -1;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The tags and layers the documents' examples use.
Json Project(const std::vector<std::string>& scenes) {
    return {{"scenes", scenes},
            {"tags", {"Tool", "Door"}},
            {"layers", {{"8", "Interactable"}, {"9", "Player"}}}};
}

// Files a project names that the example leaves out: empty scenes, the built-in action set, a
// sound for sound clips, a picture for textures.
void StubMissing(const fs::path& dir) {
    // The demo's models and animation assets, which examples name by their demo paths.
    if (!fs::exists(dir / "assets"))
        fs::copy(kSource / "demo/assets", dir / "assets", fs::copy_options::recursive);
    // And the demo's textures (the sky's panorama, say).
    if (!fs::exists(dir / "textures"))
        fs::copy(kSource / "demo/textures", dir / "textures", fs::copy_options::recursive);
    Json project = Json::parse(std::ifstream(dir / "game.json"), nullptr, true, true);
    for (const auto& s : project.value("scenes", Json::array()))
        if (!fs::exists(dir / s.get<std::string>()))
            Write(dir / s.get<std::string>(), R"({"objects": []})");
    if (project.contains("inputActions") &&
        !fs::exists(dir / project["inputActions"].get<std::string>())) {
        fs::create_directories((dir / project["inputActions"].get<std::string>()).parent_path());
        fs::copy_file(kSource / "game/src/input/PlayerInput.inputactions",
                      dir / project["inputActions"].get<std::string>());
    }
    // Sound files the scenes name.
    std::vector<std::string> sounds;
    std::function<void(const Json&)> collect = [&](const Json& v) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.ends_with(".wav") || s.ends_with(".ogg")) sounds.push_back(s);
        } else if (v.is_structured()) {
            for (const auto& x : v)
                collect(x);
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().string().ends_with(".scene.json"))
            collect(Json::parse(std::ifstream(e.path()), nullptr, false, true));
    for (const std::string& s : sounds)
        if (!fs::exists(dir / s)) {
            fs::create_directories((dir / s).parent_path());
            fs::copy_file(kSource / "demo/sounds/chime.wav", dir / s);
        }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.path().string().ends_with(".material.json")) continue;
        Json m = Json::parse(std::ifstream(e.path()), nullptr, false, true);
        if (m.is_object() && m.contains("texture") && m["texture"].is_string() &&
            !fs::exists(dir / m["texture"].get<std::string>())) {
            fs::create_directories((dir / m["texture"].get<std::string>()).parent_path());
            fs::copy_file(kSource / "docs/images/physics-demo.png",
                          dir / m["texture"].get<std::string>());
        }
    }
}

// An object for each target named by the event lists inside `value`, carrying the component
// the entry calls.
void Partners(const Json& value, std::map<std::string, Json>& objects) {
    if (value.is_object() && value.contains("target") && value.contains("component") &&
        value["component"].is_string()) {
        const Json& t = value["target"];
        std::string parent, path;
        Json id;
        if (t.is_string()) {
            std::string p = t.get<std::string>();
            for (size_t start = 0; start <= p.size();) {
                size_t slash = p.find('/', start);
                std::string name =
                    p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                path = parent.empty() ? name : parent + "/" + name;
                if (!objects.count(path)) {
                    Json o = {{"name", name}, {"components", Json::array()}};
                    if (!parent.empty()) o["parent"] = parent;
                    objects[path] = o;
                }
                parent = path;
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
        } else if (t.is_object() && t.contains("id")) {
            path = "#" + t["id"].dump();
            if (!objects.count(path))
                objects[path] = {{"name", "Id" + std::to_string(objects.size())},
                                 {"id", t["id"]},
                                 {"components", Json::array()}};
        }
        if (value.contains("argument") && value["argument"].is_string()) {
            // It may name an object (an object argument); an extra empty object is harmless.
            const std::string a = value["argument"].get<std::string>();
            if (!a.empty() && a.find('.') == std::string::npos &&
                a.find('/') == std::string::npos && !objects.count(a))
                objects[a] = {{"name", a}, {"components", Json::array()}};
        }
        if (!path.empty()) {
            Json& comps = objects[path]["components"];
            bool has = false;
            for (const auto& c : comps)
                has = has || c["type"] == value["component"];
            if (!has) comps.push_back({{"type", value["component"]}});
        }
    }
    if (value.is_structured())
        for (const auto& v : value)
            Partners(v, objects);
}

std::string Lint(const fs::path& dir) {
    int status = -1;
    std::string out =
        Output("'" + kHeadless + "' lint '" + (dir / "game.json").string() + "'", status);
    return status == 0 ? "" : out;
}

// The problems of lint's report without its warnings: a component shown alone lacks the partners
// that its level would give it (a NavAgent beside a chaser, say), and lint rightly says so.
std::string Errors(const std::string& report) {
    std::string out;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        const bool summary = line.find(" warning") != std::string::npos &&
                             line.find_first_not_of("0123456789") == line.find(' ') &&
                             line.find("problem") == std::string::npos;
        if (!line.empty() && !line.starts_with("warning: ") && !summary) out += line + "\n";
        start = end + 1;
    }
    return out;
}

class DocExamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("waymark-doc-examples-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(DocExamplesTest, EveryJsonExampleInTheDocsPassesLint) {
    int checked = 0, games = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() != ".md") continue;
        const std::vector<Block> blocks = Blocks(entry.path());
        const fs::path gameDir = root / ("game-" + entry.path().stem().string());
        std::vector<std::string> gameScenes;
        bool hasGame = false;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            // Other files of the example game (an input script) are written as they stand.
            if (b.info != "json" && !b.file.empty()) Write(gameDir / b.file, b.text);
            if (b.info != "json") continue;
            ++checked;
            Json doc = Json::parse(b.text, nullptr, false, true);
            // A key of the project file shown alone ("navigation": {...}) is checked in a project.
            Json projectKeys = Json::parse("{" + b.text + "}", nullptr, false, true);
            if (doc.is_discarded() && projectKeys.is_object()) {
                const fs::path dir = root / ("example-" + std::to_string(checked));
                Json project = Project({"scenes/Example.scene.json"});
                project.update(projectKeys);
                Write(dir / "game.json", project.dump());
                StubMissing(dir);
                const std::string problems = Lint(dir);
                EXPECT_TRUE(problems.empty()) << b.where << ": as a key of game.json, the example "
                                              << "does not pass lint:\n"
                                              << problems << "\n"
                                              << b.text;
                continue;
            }
            if (doc.is_discarded()) {
                ADD_FAILURE() << b.where << ": not JSON:\n" << b.text;
                continue;
            }
            if (!b.file.empty()) {
                Write(gameDir / b.file, b.text);
                hasGame = true;
                if (b.file.ends_with(".scene.json")) gameScenes.push_back(b.file);
                continue;
            }
            const fs::path dir = root / ("example-" + std::to_string(checked));
            bool alone = false;  // a component or an object without the rest of its level
            if (doc.contains("scenes")) {
                Write(dir / "game.json", b.text);
            } else if (doc.contains("objects")) {
                Write(dir / "scenes/Example.scene.json", b.text);
                Write(dir / "game.json", Project({"scenes/Example.scene.json"}).dump());
            } else if (doc.contains("exposedParameters")) {
                Write(dir / "mixers/Example.mixer.json", b.text);
                Write(
                    dir / "scenes/Example.scene.json",
                    R"({"objects": [{"name": "Audio", "components": [{"type": "AudioManager", "audioMixer": "mixers/Example.mixer.json"}]}]})");
                Write(dir / "game.json", Project({"scenes/Example.scene.json"}).dump());
            } else if (doc.contains("color") || doc.contains("texture")) {
                Write(dir / "materials/Example.material.json", b.text);
                Write(
                    dir / "scenes/Example.scene.json",
                    R"({"objects": [{"name": "Box", "components": [{"type": "Renderer", "material": "materials/Example.material.json"}]}]})");
                Write(dir / "game.json", Project({"scenes/Example.scene.json"}).dump());
            } else if (doc.contains("type") || doc.contains("name")) {
                // A component goes on an object; an object goes in a scene.
                alone = true;
                const Json object =
                    doc.contains("name") ? doc : Json{{"name", "Example"}, {"components", {doc}}};
                std::map<std::string, Json> objects;
                Partners(doc, objects);
                Json scene = {{"objects", Json::array({object})}};
                for (auto& [path, o] : objects)
                    if (path != object["name"]) scene["objects"].push_back(o);
                Write(dir / "scenes/Example.scene.json", scene.dump(2));
                Write(dir / "game.json", Project({"scenes/Example.scene.json"}).dump());
            } else {
                ADD_FAILURE() << b.where
                              << ": neither a project, a scene, a component nor a material";
                continue;
            }
            StubMissing(dir);
            const std::string problems = alone ? Errors(Lint(dir)) : Lint(dir);
            EXPECT_TRUE(problems.empty()) << b.where << ": the example does not pass lint:\n"
                                          << problems << "\n"
                                          << b.text;
        }
        if (!hasGame) continue;
        ++games;
        if (!fs::exists(gameDir / "game.json"))
            Write(gameDir / "game.json", Project(gameScenes).dump());
        StubMissing(gameDir);
        const std::string problems = Lint(gameDir);
        EXPECT_TRUE(problems.empty())
            << entry.path().filename() << ": its example game does not pass lint:\n"
            << problems;
        // A shown run of the example game prints what the document says it prints.
        for (const Block& b : blocks) {
            const std::string prompt = "$ waymark run game.json";
            if (!b.info.empty() || !b.text.starts_with(prompt)) continue;
            const std::string first = b.text.substr(0, b.text.find('\n'));
            const std::string shown = b.text.substr(first.size() + 1);
            int status = -1;
            const std::string printed =
                Output("cd '" + gameDir.string() + "' && '" + kHeadless + "'" +
                           first.substr(std::string("$ waymark").size()),
                       status);
            EXPECT_EQ(status, 0) << b.where << ": " << printed;
            EXPECT_EQ(printed, shown) << b.where << ": the run prints something else than shown";
        }
    }
    EXPECT_GT(checked, 5);
    EXPECT_GE(games, 1) << "docs/level-format.md's worked example builds a game";
}

}  // namespace
}  // namespace waymark::test
