/*
 * Reads a text script of timed commands and runs them frame by frame. InputScript::Parse goes
 * through the text line by line, handles the seed, screen and dt lines itself and passes the
 * others to the parser registered for their verb, which supplies a function to run later. The
 * commands are then sorted by frame. InputScriptPlayer takes a parsed script through Play, and its
 * OnFrameBegin runs the commands of the current frame. Verbs have to be registered before Parse is
 * called, since it looks them up while it reads.
 */
#include "waymark/app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "waymark/app/ScriptCall.h"
#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

struct Verb {
    std::string name;
    std::string usage;
    InputVerbParser parser;
};

// The list is a local static, made on first use, so verbs can be registered from static
// initialisers in different files, whatever order those run in.
std::vector<Verb>& Verbs() {
    static std::vector<Verb> verbs;
    return verbs;
}

bool ParseInt(std::string_view s, int64_t& out) {
    // The whole word has to be the number: "12" is taken, "12x" and "+12" are not.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

Result ParseQuit(const InputScriptLine& line, InputCommand& out) {
    if (!line.args.empty()) return Result::Fail("expected: quit");
    out = [](World& world) { world.RequestQuit(); };
    return Result::Ok();
}

// Writes where an object stands and which way it faces, for whoever writes a walkthrough: the
// frame numbers of turns and walks come from these lines.
Result ParseWhere(const InputScriptLine& line, InputCommand& out) {
    if (line.args.size() != 1) return Result::Fail("expected: where <object path>");
    const std::string path = line.args[0];
    // Path and line number are copied into the command, because it runs after the parsed line is
    // gone.
    const int lineNo = line.line;
    out = [path, lineNo](World& world) {
        SceneObject* o = world.FindObject(path);
        if (!o) {
            Log::Error(Concat("Input script line ", lineNo, ": no object at path \"", path, "\""));
            return;
        }
        const Vec3 p = o->transform().position();
        const Vec3 f = o->transform().forward();
        // Degrees from the +z axis towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives
        // 90.
        const float heading = std::atan2(f.x, f.z) * 57.29578f;
        // Looking down is positive: a forward y of -0.5 gives 30. The clamp keeps asin from
        // returning NaN when rounding puts y slightly outside -1 to 1.
        const float pitch = -std::asin(std::clamp(f.y, -1.f, 1.f)) * 57.29578f;
        char text[160];
        std::snprintf(text, sizeof text,
                      "Where: %s at (%.2f, %.2f, %.2f), heading %.1f, pitch %.1f", path.c_str(),
                      p.x, p.y, p.z, heading, pitch);
        Log::Info(text);
    };
    return Result::Ok();
}

}  // namespace

WAYMARK_INPUT_VERB("call", "call <object path> <Component> <operation> [argument]", &ParseCallLine);
WAYMARK_INPUT_VERB("quit", "quit", &ParseQuit);
WAYMARK_INPUT_VERB("where", "where <object path>", &ParseWhere);

// Writes a word so that SplitScriptWords reads the same characters back. A word that is empty,
// holds blanks or quotes, or starts with # gets quotes, and within them quotes and backslashes are
// escaped: a"b becomes "a\"b".
std::string ScriptWord(std::string_view word, bool quoted) {
    const bool plain = !quoted && !word.empty() &&
                       word.find_first_of(" \t\r\"") == std::string_view::npos &&
                       word.front() != '#';
    if (plain) return std::string(word);
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string InputScriptError::ToString(std::string_view file) const {
    if (line == 0) return Concat(file, ": ", message);
    return Concat(file, ":", line, ": ", message);
}

bool InputScript::RegisterVerb(std::string verb, std::string usage, InputVerbParser parser) {
    // Names must be unique, because Parse looks verbs up by name alone.
    for (const auto& v : waymark::Verbs())
        WAYMARK_ASSERT(v.name != verb, "input script verb registered twice");
    waymark::Verbs().push_back({std::move(verb), std::move(usage), parser});
    return true;
}

std::vector<std::pair<std::string, std::string>> InputScript::Verbs() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& v : waymark::Verbs())
        out.emplace_back(v.name, v.usage);
    std::sort(out.begin(), out.end());
    return out;
}

// Starts from a cleared script but adds to errors without emptying it, so the result says whether
// this call added any. A bad line is reported and skipped and reading goes on, so one call can
// report several mistakes. The good commands are kept even when it returns false.
bool InputScript::Parse(std::string_view text, std::vector<InputScriptError>& errors) {
    const size_t before = errors.size();
    commands_.clear();
    frameTimes_.clear();
    seed_.reset();
    screen_.reset();
    quitFrame_ = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // On the last line without a newline, end is the text's size, and this puts pos past it,
        // which ends the loop.
        pos = end + 1;
        ++lineNo;
        // A comment is skipped before its words are read: its quotes need not pair up.
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && raw[first] == '#') continue;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!SplitScriptWords(raw, words, quoted)) {
            errors.push_back({lineNo, "a quote is not closed"});
            continue;
        }
        if (words.empty() || (!quoted[0] && words[0].starts_with("#"))) continue;
        // `seed N`: the seed of the random numbers the run was recorded with.
        if (!quoted[0] && words[0] == "seed") {
            uint64_t value = 0;
            // With the wrong number of words, the word "seed" itself is parsed instead, so that
            // words[1] is read only when it exists; the size test below then reports the line.
            const std::string& w = words.size() == 2 ? words[1] : words[0];
            auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
            if (words.size() != 2 || quoted[1] || ec != std::errc() || p != w.data() + w.size())
                errors.push_back({lineNo, "expected: seed <number 0 or more>"});
            else if (seed_)
                errors.push_back({lineNo, "a second seed line; a script has one seed"});
            else
                seed_ = value;
            continue;
        }
        // `screen W H`: the screen (window) size in pixels the positions of the script are in.
        if (!quoted[0] && words[0] == "screen") {
            int64_t w = 0, h = 0;
            // The numbers are read as 64 bits and held to the range first, so the casts to int
            // below lose nothing.
            if (words.size() != 3 || !ParseInt(words[1], w) || !ParseInt(words[2], h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384)
                errors.push_back(
                    {lineNo, "expected: screen <width> <height> (16 to 16384 pixels)"});
            else
                screen_ = {static_cast<int>(w), static_cast<int>(h)};
            continue;
        }
        int64_t frame = 0;
        if (quoted[0] || !ParseInt(words[0], frame) || frame < 1) {
            errors.push_back({lineNo, Concat("expected a frame number (1 or more) first, got \"",
                                             words[0], "\"")});
            continue;
        }
        if (words.size() < 2) {
            errors.push_back({lineNo, "expected a verb after the frame number"});
            continue;
        }
        InputScriptLine line;
        line.line = lineNo;
        line.frame = static_cast<uint64_t>(frame);
        line.verb = words[1];
        // The frame and the verb are left out of both lists, so quoted matches args index for
        // index.
        line.args.assign(words.begin() + 2, words.end());
        line.quoted.assign(quoted.begin() + 2, quoted.end());
        // `FRAME dt SECONDS`: the frame time from that frame on, until the next dt line.
        if (line.verb == "dt") {
            float seconds = 0.f;
            const std::string& w = line.args.empty() ? line.verb : line.args[0];
            auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), seconds);
            // The negated comparison refuses NaN as well, which from_chars can read from a word.
            if (line.args.size() != 1 || line.quoted[0] || ec != std::errc() ||
                p != w.data() + w.size() || !(seconds > 0.f) || seconds > 1.f)
                errors.push_back({lineNo, "expected: dt <seconds above 0 and at most 1>"});
            else
                frameTimes_.emplace_back(line.frame, seconds);
            continue;
        }
        // Ends up as the latest quit frame, whatever order the lines are in.
        if (line.verb == "quit") quitFrame_ = std::max(quitFrame_, line.frame);
        const Verb* verb = nullptr;
        // dt is handled above without a registered verb, so it is added by hand to be suggested
        // and listed.
        std::vector<std::string> names = {"dt"};
        for (const auto& v : waymark::Verbs()) {
            names.push_back(v.name);
            if (v.name == line.verb) verb = &v;
        }
        if (!verb) {
            std::string near = TypeRegistry::Nearest(line.verb, names);
            std::sort(names.begin(), names.end());
            std::string list;
            for (const auto& n : names)
                list += (list.empty() ? "" : ", ") + n;
            errors.push_back({lineNo, near.empty() ? Concat("unknown verb \"", line.verb,
                                                            "\"; expected one of ", list)
                                                   : Concat("unknown verb \"", line.verb,
                                                            "\"; did you mean \"", near, "\"?")});
            continue;
        }
        Command c;
        c.frame = line.frame;
        c.line = lineNo;
        c.verb = line.verb;
        c.text = line.verb;
        // ScriptWord puts quotes back where they are needed, so an argument with a blank in it
        // still shows as one word.
        for (size_t i = 0; i < line.args.size(); ++i)
            c.text += " " + ScriptWord(line.args[i], line.quoted[i]);
        const Result parsed = verb->parser(line, c.run);
        // A parser that leaves the function empty counts as failed too, so that the player is not
        // given an empty one to call.
        if (!parsed || !c.run) {
            errors.push_back({lineNo, parsed.message().empty() ? Concat("expected: ", verb->usage)
                                                               : parsed.message()});
            continue;
        }
        commands_.push_back(std::move(c));
    }
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    // Stable for the sake of FrameTime: of two dt lines for one frame, the later one has to stay
    // last.
    std::stable_sort(frameTimes_.begin(), frameTimes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return errors.size() == before;
}

bool InputScript::Load(const std::filesystem::path& file, std::vector<InputScriptError>& errors) {
    std::error_code ec;
    // The overloads with an error code do not throw on a filesystem error; a file that cannot be
    // examined is reported as not found.
    if (!std::filesystem::exists(file, ec)) {
        errors.push_back({0, "input script not found"});
        return false;
    }
    if (std::filesystem::is_directory(file, ec)) {
        errors.push_back({0, "is a directory, not an input script"});
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        errors.push_back({0, "input script cannot be read"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), errors);
}

float InputScript::FrameTime(uint64_t frame, float otherwise) const {
    // The last dt line at or before the frame; lines of one frame: the last one.
    auto after = std::upper_bound(frameTimes_.begin(), frameTimes_.end(), frame,
                                  [](uint64_t f, const auto& t) { return f < t.first; });
    // upper_bound stops one past the wanted entry, hence the step back. With 0.02 from frame 10
    // and 0.05 from frame 30, frame 9 gives otherwise, 29 gives 0.02 and 30 gives 0.05.
    return after == frameTimes_.begin() ? otherwise : std::prev(after)->second;
}

void InputScriptPlayer::Play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    problems_.clear();
}

void InputScriptPlayer::ReportProblem(int line, uint64_t frame, std::string message) {
    Log::Error(Concat("Input script line ", line, ": ", message));
    problems_.push_back({line, Concat(message, " (frame ", frame, ")")});
}

void InputScriptPlayer::OnFrameBegin(World& world) {
    const uint64_t frame = world.time().frameCount;
    const auto& commands = script_.commands();
    // Commands of frames already past (a script started late) are skipped, not run late.
    while (next_ < commands.size() && commands[next_].frame < frame)
        ++next_;
    // Both loops rely on the commands being sorted by frame and only move next_ forward, so a
    // command runs at most once until Play starts over.
    while (next_ < commands.size() && commands[next_].frame == frame) {
        const InputScript::Command& c = commands[next_++];
        // The observer is called first, so it hears of a command even if that command then reports
        // a problem.
        if (observer_) observer_(c);
        c.run(world);
    }
}

}  // namespace waymark
