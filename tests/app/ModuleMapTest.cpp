// The module map of docs/architecture.md is the tree's: each engine module's includes of other
// modules, its CMake link list and the map's "may include" column name the same modules, and
// those form layers with no cycle. Neither the engine nor the game includes a backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
// GCC 12 with the sanitizers warns of std::function state inside <regex> it cannot see set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace waymark::test {
namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

const fs::path kRoot = WAYMARK_SOURCE_DIR;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> Words(const std::string& list) {
    std::set<std::string> out;
    std::regex word("[a-z]+");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), word);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The map's rows: module -> folders, and module -> the modules it may include.
void ReadMap(std::map<std::string, std::string>& moduleOfFolder, Graph& mayInclude) {
    std::istringstream doc(Read(kRoot / "docs/architecture.md"));
    std::string line;
    std::regex row(R"(^\| ([a-z]+) \| ([a-z/, ]+) \|[^|]*\|([a-z, ]*)\|$)");
    for (std::smatch m; std::getline(doc, line);)
        if (std::regex_match(line, m, row) && m[1] != "module") {  // not the header row
            mayInclude[m[1]] = Words(m[3]);
            std::stringstream folders(m[2].str());
            for (std::string f; std::getline(folders, f, ',');) {
                f.erase(0, f.find_first_not_of(' '));
                moduleOfFolder[f] = m[1];
            }
        }
}

// Which module a path below engine/src or engine/include/waymark (or an include) belongs to.
std::string ModuleOf(const std::string& rel, const std::map<std::string, std::string>& folders) {
    const std::string first = rel.substr(0, rel.find('/'));
    auto it = folders.find(first);
    return it == folders.end() ? "?" + first : it->second;
}

Graph Includes(const std::map<std::string, std::string>& folders) {
    Graph out;
    std::regex include(R"rx(#include "waymark/([a-z]+/[^"]+)")rx");
    for (const fs::path& base : {kRoot / "engine/src", kRoot / "engine/include/waymark"})
        for (const auto& e : fs::recursive_directory_iterator(base)) {
            if (!e.is_regular_file()) continue;
            const std::string from =
                ModuleOf(fs::relative(e.path(), base).generic_string(), folders);
            out[from];
            const std::string text = Read(e.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), include);
                 it != std::sregex_iterator(); ++it) {
                const std::string to = ModuleOf((*it)[1].str(), folders);
                if (to != from) out[from].insert(to);
            }
        }
    return out;
}

// The waymark_* libraries each module's CMake list names, with the core implied for all.
Graph Links() {
    Graph out;
    const std::string text = Read(kRoot / "engine/CMakeLists.txt");
    std::regex deps(R"(set\(WAYMARK_DEPS_([a-z]+) ([^)]*)\))");
    std::regex lib(R"(waymark_([a-z]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), deps);
         it != std::sregex_iterator(); ++it) {
        const std::string list = (*it)[2].str();
        auto& links = out[(*it)[1].str()];
        for (auto l = std::sregex_iterator(list.begin(), list.end(), lib);
             l != std::sregex_iterator(); ++l)
            links.insert((*l)[1].str());
        if ((*it)[1].str() != "core") links.insert("core");
    }
    return out;
}

TEST(ModuleMapTest, TheMapMatchesTheIncludesAndTheLinksAndHasNoCycle) {
    std::map<std::string, std::string> folders;
    Graph map;
    ReadMap(folders, map);
    ASSERT_GT(map.size(), 5u) << "no module map in docs/architecture.md";
    const Graph includes = Includes(folders);
    const Graph links = Links();
    for (const auto& [module, used] : includes) {
        SCOPED_TRACE(module);
        ASSERT_TRUE(map.count(module)) << "a folder of the engine that the map does not list";
        EXPECT_EQ(used, map.at(module)) << "includes of other modules";
        ASSERT_TRUE(links.count(module)) << "a module with no CMake list";
        std::set<std::string> expected = map.at(module);
        if (module != "core") expected.insert("core");
        EXPECT_EQ(links.at(module), expected) << "waymark_ libraries in its CMake list";
    }
    for (const auto& [module, _] : map)
        EXPECT_TRUE(includes.count(module)) << module << " is in the map but not in the tree";
    // Layers: following "may include" never comes back to where it started.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::function<bool(const std::string&)> acyclic = [&](const std::string& m) {
        if (state[m] == 1) return false;
        if (state[m] == 2) return true;
        state[m] = 1;
        for (const std::string& next : map[m])
            if (!acyclic(next)) {
                ADD_FAILURE() << "include cycle through " << m << " -> " << next;
                return false;
            }
        state[m] = 2;
        return true;
    };
    for (const auto& [module, _] : Graph(map))
        acyclic(module);
}

TEST(ModuleMapTest, NeitherTheEngineNorTheGameIncludesABackend) {
    std::vector<std::string> backends;
    for (const auto& e : fs::directory_iterator(kRoot / "backends"))
        if (e.is_directory()) backends.push_back(e.path().filename().string());
    ASSERT_FALSE(backends.empty());
    for (const char* folder : {"engine", "game"})
        for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
            if (!e.is_regular_file()) continue;
            const std::string text = Read(e.path());
            for (const std::string& b : backends)
                EXPECT_EQ(text.find("#include \"" + b + "/"), std::string::npos)
                    << e.path() << " includes the " << b << " backend";
        }
}

}  // namespace
}  // namespace waymark::test
