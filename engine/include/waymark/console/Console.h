#pragma once
// The designer's console: a line of commands typed while the game runs, and the log above it.
// It keeps the last log lines with their levels, runs a typed line through a table of commands
// (call, set, trace, watch, unwatch, load, help, clear; a module adds its own next to its code),
// completes the word being typed from the registry and the scenes (Tab), and keeps a history
// (Up, Down). It knows no window: the window feeds it keys and text, and ConsoleView draws it.
//
// A module adds a command next to its own code:
//
//     static Result Reload(ConsoleCall& call);
//     WAYMARK_CONSOLE_COMMAND("reload", "reload", "load the scene again from its files",
//                             &Reload);
//
// After the handler come what its words name, for Tab (ConsoleWord::ObjectPath, ...).
//
// A handler that fails has its message shown in the console, or the command's usage.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/console/FieldWatch.h"
#include "waymark/core/Log.h"
#include "waymark/core/Result.h"

namespace waymark {

class Console;
class World;

/// What a word of a command names, for completion.
enum class ConsoleWord : uint8_t {
    Text,        // anything; not completed
    ObjectPath,  // Player/CameraRoot
    Component,   // a component type on the object named by the first word
    Operation,   // an operation of the component type named by the second word
    Field,       // a field an event list can set, of the component type named by the second word
    Value,       // a value of that field: true/false, the names of an enumeration
    WatchPath,   // Object.Component.field
    Watched,     // one of the watches, or "all"
    Scene,       // a scene of the build order
    OnOff,       // on or off
    Command,     // a command's name
};

/// One line given to a command's handler.
struct ConsoleCall {
    World& world;
    Console& console;
    /// The whole line as typed.
    std::string_view text;
    /// The words after the command's name; `quoted` tells which were written in quotes.
    std::vector<std::string> args;
    std::vector<bool> quoted;
};

/// Runs a command; fails with the problem when the line is wrong (an empty message: the
/// command's usage is shown).
using ConsoleHandler = Result (*)(ConsoleCall& call);

struct ConsoleCommand {
    std::string name;
    /// "call <object path> <Component> <operation> [argument]", shown with errors and by help.
    std::string usage;
    std::string summary;
    /// What each word after the name is, for Tab.
    std::vector<ConsoleWord> words;
    ConsoleHandler run = nullptr;
};

/// The keys a console reacts to.
enum class ConsoleKey : uint8_t {
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Up,
    Down,
    Tab,
    PageUp,
    PageDown,
    Escape,
};

class Console final : public LogSink {
public:
    /// Lines kept; older ones are dropped.
    static constexpr size_t kMaxLines = 500;
    /// Candidates listed after a Tab that does not settle on one.
    static constexpr size_t kMaxListed = 24;

    /// One line of the console's text.
    struct Line {
        enum class Kind : uint8_t { Log, Echo, Reply, Problem };
        Kind kind = Kind::Log;
        LogLevel level = LogLevel::Info;  // for log lines
        uint64_t frame = 0;
        std::string text;
    };

    /// Adds a command to every console; a second command of one name is a programmer error.
    static bool RegisterCommand(ConsoleCommand command);
    /// The registered commands, sorted by name.
    static std::vector<const ConsoleCommand*> Commands();
    static const ConsoleCommand* FindCommand(std::string_view name);

    /// Receives the log from now on, for its lifetime.
    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- Shown or not. The window takes the keys while the console is open. -------------------
    bool open() const { return open_; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!open_); }

    // --- Typing. ------------------------------------------------------------------------------
    /// Text typed at the cursor (UTF-8; line breaks and tabs are dropped).
    void Type(std::string_view text);
    /// A key pressed while open; Enter runs the line in `world`, Tab completes from it.
    void Press(ConsoleKey key, World& world);
    const std::string& input() const { return input_; }
    /// Byte offset of the cursor in input().
    size_t cursor() const { return cursor_; }
    /// Replaces the line being typed (cursor at its end).
    void SetInput(std::string text);

    /// Runs a line as Enter does: echoed, kept in the history, and its reply or problem shown.
    /// Returns false for a bad line.
    bool Submit(World& world, std::string_view line);
    /// Completes the word before the cursor, as Tab does: one candidate fills it in; several
    /// fill in what they share and are listed. Returns the candidates.
    std::vector<std::string> Complete(World& world);

    // --- What a command writes. ---------------------------------------------------------------
    void Reply(std::string text);
    void Problem(std::string text);
    void Clear() { lines_.clear(); }

    // --- Watches (drawn in a corner while the game runs). --------------------------------------
    /// Adds a watch; false with the reason when the text does not name a field. Watching the
    /// same value twice keeps one.
    Result AddWatch(std::string_view text);
    /// Removes a watch by its text; false when there is none.
    bool RemoveWatch(std::string_view text);
    void RemoveAllWatches() { watches_.clear(); }
    std::vector<FieldWatch>& watches() { return watches_; }
    const std::vector<FieldWatch>& watches() const { return watches_; }
    /// Samples every watch; call once a frame.
    void SampleWatches(World& world);

    // --- What is shown. -----------------------------------------------------------------------
    const std::deque<Line>& lines() const { return lines_; }
    /// Lines scrolled back from the newest (PageUp, PageDown).
    size_t scroll() const { return scroll_; }
    /// The candidates the last Tab listed (cleared by typing).
    const std::vector<std::string>& listed() const { return listed_; }
    /// The position in the history while browsing it with Up and Down; history().size() when
    /// not browsing.
    const std::vector<std::string>& history() const { return history_; }

    void Write(LogLevel level, uint64_t frame, std::string_view text) override;

private:
    void Add(Line line);
    void Browse(int step);

    bool open_ = false;
    std::string input_;
    size_t cursor_ = 0;
    std::deque<Line> lines_;
    size_t scroll_ = 0;
    std::vector<std::string> listed_;
    std::vector<std::string> history_;
    size_t browsing_ = 0;  // index into history_, history_.size() when not browsing
    std::string draft_;    // the line being typed before browsing began
    std::vector<FieldWatch> watches_;
};

/// The candidates for the last word of `line` (all of it when it ends in a space, an empty
/// word): command names first, then what the command's words name. Sorted, without repeats.
std::vector<std::string> ConsoleCandidates(World& world, const Console& console,
                                           std::string_view line);

}  // namespace waymark

#define WAYMARK_CONSOLE_CAT_(a, b) a##b
#define WAYMARK_CONSOLE_CAT(a, b) WAYMARK_CONSOLE_CAT_(a, b)
#define WAYMARK_CONSOLE_COMMAND(Name, Usage, Summary, Handler, ...)                            \
    [[maybe_unused]] static const bool WAYMARK_CONSOLE_CAT(waymarkConsoleCommand_, __LINE__) = \
        ::waymark::Console::RegisterCommand(                                                   \
            {Name, Usage, Summary, std::vector<::waymark::ConsoleWord>{__VA_ARGS__}, Handler})
