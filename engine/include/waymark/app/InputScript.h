#pragma once
// Input scripts: timed events for headless runs (`waymark run --input SCRIPT`), one a line:
//
//     # frame  verb  arguments
//     10 call Player/Door DoorSystem Open
//     12 call GameManager LevelManager LoadLevel 4
//     90 quit
//
// Each verb is registered by the module that owns it (this file: `call` and `quit`; the input
// module: devices). Lines are checked when the script is read, so a bad line is reported with its
// number before the game runs; each command then runs at the start of its frame, before any
// component of that frame (InputScriptPlayer, added before the other systems, runs them in
// its OnFrameBegin). See docs/input-script.md.
//
// A module adds a verb next to its own code:
//
//     static bool ParseKey(const InputScriptLine& line, InputCommand& out, std::string& error);
//     WAYMARK_INPUT_VERB("key", "key <name> down|up", &ParseKey);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/World.h"

namespace waymark {

/// One line of a script, split into words. Double quotes group words ("Level 1"); `\"` and `\\`
/// escape inside them.
struct InputScriptLine {
    int line = 0;
    uint64_t frame = 0;
    std::string verb;
    std::vector<std::string> args;
    /// For each argument, whether it was written in quotes (so "4" is a string, 4 a number).
    std::vector<bool> quoted;
};

/// What a command does when its frame comes.
using InputCommand = std::function<void(World&)>;
/// Checks a line and makes its command; false (with `error` set) when the line is wrong.
using InputVerbParser = bool (*)(const InputScriptLine& line, InputCommand& out,
                                 std::string& error);

struct InputScriptError {
    int line = 0;
    std::string message;
    /// "file:line: message".
    std::string ToString(std::string_view file) const;
};

class InputScript {
public:
    struct Command {
        uint64_t frame = 0;
        int line = 0;
        InputCommand run;
    };

    /// Adds a verb; `usage` is shown in messages ("key <name> down|up").
    static bool RegisterVerb(std::string verb, std::string usage, InputVerbParser parser);
    /// Registered verbs with their usage, sorted by verb.
    static std::vector<std::pair<std::string, std::string>> Verbs();

    /// Reads a script; records every problem and returns false when there is one.
    bool Parse(std::string_view text, std::vector<InputScriptError>& errors);
    bool Load(const std::filesystem::path& file, std::vector<InputScriptError>& errors);

    /// Commands in the order they run (by frame, then by line).
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

/// Runs a script's commands at the start of their frames.
class InputScriptPlayer : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Input, 0};
    void Play(InputScript script);
    void OnFrameBegin(World& world) override;
    /// True once every command has run.
    bool finished() const { return next_ >= script_.commands().size(); }

    /// Notes a line that could not be played as written when its frame came (an object that is
    /// not there): an error line now, and a problem of the script, which fails the run.
    void ReportProblem(int line, uint64_t frame, std::string message);
    /// The lines that could not be played, in the order their frames came.
    const std::vector<InputScriptError>& problems() const { return problems_; }

private:
    InputScript script_;
    size_t next_ = 0;
    std::vector<InputScriptError> problems_;
};

}  // namespace waymark

#define WAYMARK_INPUT_VERB(Verb, Usage, Parser)                                   \
    [[maybe_unused]] static const bool WAYMARK_CAT(waymarkInputVerb_, __LINE__) = \
        ::waymark::InputScript::RegisterVerb(Verb, Usage, Parser)

#ifndef WAYMARK_CAT
#define WAYMARK_CAT_(a, b) a##b
#define WAYMARK_CAT(a, b) WAYMARK_CAT_(a, b)
#endif
