// docs/tutorial.md builds a level from nothing, quoting its files: the files lie in
// docs/tutorial/, and what runs is exactly what the page shows. Every block marked
// `<!-- tutorial: PATH -->` is a piece of that file, in order (pieces of one file are separated
// by one blank line in it); the pieces must make the whole file, every file of the folder must
// be shown, the folder must pass lint, and the run the page shows must print what it shows.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/RunWaymark.h"

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = WAYMARK_SOURCE_DIR;
const std::string kHeadless = WAYMARK_BINARY_DIR "/apps/waymark/waymark-headless";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Output(const std::string& cmd, int& status) {
    const WaymarkRun r = RunCommand(cmd);
    status = r.status;
    return r.output;
}

struct Page {
    std::map<std::string, std::string> files;  // path -> the pieces joined
    std::string run;                           // the shown command and what it prints
};

Page Read(const fs::path& doc) {
    Page page;
    std::ifstream in(doc);
    std::string line, previous, text, path;
    bool open = false;
    const std::string tag = "<!-- tutorial: ";
    while (std::getline(in, line)) {
        if (open) {
            if (!line.starts_with("```")) {
                text += line + "\n";
                continue;
            }
            open = false;
            if (!path.empty()) {
                std::string& file = page.files[path];
                file += (file.empty() ? "" : "\n") + text;
            } else if (text.starts_with("$ waymark run docs/tutorial/")) {
                page.run = text;
            }
            continue;
        }
        if (line.starts_with("```")) {
            open = true;
            text.clear();
            path = previous.starts_with(tag)
                       ? previous.substr(tag.size(), previous.find(" -->") - tag.size())
                       : "";
        }
        if (!line.empty()) previous = line;
    }
    return page;
}

TEST(Tutorial, ThePageShowsEveryFileOfItsLevelWholeAndTheLevelRunsAsShown) {
    const fs::path dir = kSource / "docs/tutorial";
    const Page page = Read(kSource / "docs/tutorial.md");
    ASSERT_GE(page.files.size(), 4u);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = fs::relative(entry.path(), dir).generic_string();
        auto shown = page.files.find(path);
        if (shown == page.files.end()) {
            ADD_FAILURE() << "docs/tutorial/" << path << " is not shown in docs/tutorial.md";
            continue;
        }
        EXPECT_EQ(shown->second, ReadFile(entry.path()))
            << "docs/tutorial.md shows docs/tutorial/" << path << " otherwise than it is";
    }
    for (const auto& [path, text] : page.files)
        EXPECT_TRUE(fs::exists(dir / path)) << "docs/tutorial.md shows " << path
                                            << ", which docs/tutorial/ does not hold";

    int status = -1;
    const std::string lint =
        Output("'" + kHeadless + "' lint '" + (dir / "game.json").string() + "'", status);
    EXPECT_EQ(status, 0) << lint;

    ASSERT_FALSE(page.run.empty()) << "the page shows a run";
    const std::string command = page.run.substr(0, page.run.find('\n'));
    const std::string shown = page.run.substr(command.size() + 1);
    const std::string printed =
        Output("cd '" + kSource.string() + "' && '" + kHeadless + "'" +
                   command.substr(std::string("$ waymark").size()),
               status);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed, shown) << "the run prints something else than docs/tutorial.md shows";
    // The level does what the page says: the switch opens the door, the line shows and closes.
    EXPECT_NE(shown.find("The door opens"), std::string::npos);
    EXPECT_NE(shown.find("OnDialogClose"), std::string::npos);
}

}  // namespace
}  // namespace waymark::test
