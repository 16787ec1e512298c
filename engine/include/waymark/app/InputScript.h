#pragma once
// Input scripts: timed events for headless runs (`waymark run --input SCRIPT`), one a line:
//
//     # frame  verb  arguments
//     10 call Player/Door DoorSystem Open
//     12 call GameManager LevelManager LoadLevel 4
//     90 quit
//
// Each verb is registered by the module that owns it (this file: `call`, `quit` and `where`; the
// input module: devices; `call` is parsed in ScriptCall.h, for other takers of such lines).
// Three lines set up a run rather than act in a frame: `seed N`, `screen W H` and `FRAME dt
// SECONDS` (the frame time from that frame on), which recordings of a window (`waymark play
// --record`) write. Lines are checked when the script is read, so a bad line is reported with its
// number before the game runs; each command then runs at the start of its frame, before any
// component of that frame (InputScriptPlayer, added before the other systems, runs them in
// its OnFrameBegin). See docs/input-script.md.
//
// A module adds a verb next to its own code:
//
//     static Result ParseKey(const InputScriptLine& line, InputCommand& out);
//     WAYMARK_INPUT_VERB("key", "key <name> down|up", &ParseKey);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/Result.h"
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

/// A word as a script line writes it: in quotes (with `\"` and `\\`) when it must be, or when
/// `quoted` says it was.
std::string ScriptWord(std::string_view word, bool quoted = false);

/// What a command does when its frame comes.
using InputCommand = std::function<void(World&)>;
/// Checks a line and makes its command; fails with the problem when the line is wrong (an
/// empty message: the verb's usage is shown).
using InputVerbParser = Result (*)(const InputScriptLine& line, InputCommand& out);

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
        /// The line as a script writes it, without the frame ("call Door DoorSystem Open").
        std::string text;
        std::string verb;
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
    /// The seed of a `seed N` line (what a recording was played with), if the script has one.
    std::optional<uint64_t> seed() const { return seed_; }
    /// The frame time of `frame` as the script's `FRAME dt SECONDS` lines give it (the last
    /// such line at or before the frame), or `otherwise` before the first one.
    float FrameTime(uint64_t frame, float otherwise) const;
    /// The screen size of a `screen W H` line (the window a recording was made in), if any.
    std::optional<std::pair<int, int>> screen() const { return screen_; }
    /// True when the script gives frame times.
    bool hasFrameTimes() const { return !frameTimes_.empty(); }
    /// The frame of the last `quit` line; 0 when there is none.
    uint64_t quitFrame() const { return quitFrame_; }

private:
    std::vector<Command> commands_;
    std::vector<std::pair<uint64_t, float>> frameTimes_;  // by frame
    std::optional<uint64_t> seed_;
    std::optional<std::pair<int, int>> screen_;
    uint64_t quitFrame_ = 0;
};

/// Runs a script's commands at the start of their frames.
class InputScriptPlayer : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Input, 0};
    void Play(InputScript script);
    void OnFrameBegin(World& world) override;
    const InputScript& script() const { return script_; }
    /// True once every command has run.
    bool finished() const { return next_ >= script_.commands().size(); }
    /// Called with each command just before it runs (a recording keeps the script's calls).
    void SetCommandObserver(std::function<void(const InputScript::Command&)> observer) {
        observer_ = std::move(observer);
    }

    /// Notes a line that could not be played as written when its frame came (an object that is
    /// not there): an error line now, and a problem of the script, which fails the run.
    void ReportProblem(int line, uint64_t frame, std::string message);
    /// The lines that could not be played, in the order their frames came.
    const std::vector<InputScriptError>& problems() const { return problems_; }

private:
    InputScript script_;
    std::function<void(const InputScript::Command&)> observer_;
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
