/*
 * Keeps the console's lines, edits the line being typed, completes its words and runs commands
 * from one table shared by the whole process. Press turns keys into edits, and Enter passes the
 * line to Submit, which splits it into words, finds the command by the first one and runs it;
 * answers come back as Reply or Problem lines. Tab goes to Complete, where ReadTyped finds the
 * word at the cursor, Candidates picks names by the kind the command declares for that word, and
 * SortedCandidates orders them. The cursor is a byte offset into input_, and browsing_ is an index
 * into history_ whose end stands for the unsent draft.
 */
#include "waymark/console/Console.h"

#include <algorithm>

#include "waymark/app/InputScript.h"
#include "waymark/app/ScriptCall.h"
#include "waymark/core/Assert.h"
#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/Transform.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark {

namespace {

std::vector<ConsoleCommand>& Table() {
    // Built on the first call, so a registration made while statics are initialized finds a live
    // table whichever source file goes first.
    static std::vector<ConsoleCommand> table;
    return table;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// A UTF-8 continuation byte: the cursor never stops before one.
bool IsContinuation(char c) {
    // Such bytes have the form 10xxxxxx, and the mask keeps the top two bits. For an e with an
    // acute accent, C3 A9, the byte A9 gives 80 and matches, while C3 gives C0 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A candidate, and what Tab adds after it when it is the only one: a space ends the word, a
// slash or a dot leaves it open for the next part of a path.
struct Candidate {
    std::string text;
    // Not owned, so it must outlive the candidate; the callers here pass string literals.
    const char* after = " ";
};

void AddIfPrefixed(std::vector<Candidate>& out, std::string text, std::string_view prefix,
                   const char* after = " ") {
    // Both sides are whole words or paths, not just their last part, and case counts. An empty
    // prefix lets everything through, which is how Tab on a new word lists all the choices.
    if (std::string_view(text).starts_with(prefix)) out.push_back({std::move(text), after});
}

// Objects by path, one level at a time: "Player/Ca" lists the children of Player whose names
// begin with "Ca"; an object with children stays open for "/".
void ObjectPaths(World& world, std::string_view partial, std::vector<Candidate>& out,
                 const char* closed = " ") {
    // For "Player/Ca" the slash is at 6, so the parent is "Player" and each child is compared as
    // "Player/" plus its name. With no slash the roots of the scenes are offered instead.
    const size_t slash = partial.rfind('/');
    auto offer = [&](const SceneObject& o, const std::string& parentPath) {
        if (o.destroyPending()) return;
        std::string path = parentPath.empty() ? o.name() : Concat(parentPath, "/", o.name());
        // An empty ending leaves the word open. WatchPaths passes one for closed as well, since a
        // dot must be able to follow even an object without children.
        AddIfPrefixed(out, std::move(path), partial, o.transform().childCount() > 0 ? "" : closed);
    };
    if (slash == std::string_view::npos) {
        std::vector<Scene*> scenes = world.loadedScenes();
        // The persistent scene's roots are offered along with those of the loaded scenes. Equal
        // paths from two scenes are merged later, in SortedCandidates.
        scenes.push_back(&world.persistentScene());
        for (const Scene* s : scenes)
            for (const SceneObject* r : s->rootObjects())
                offer(*r, "");
        return;
    }
    const std::string parentPath(partial.substr(0, slash));
    const SceneObject* parent = world.FindObject(parentPath);
    if (!parent) return;
    for (const Transform* child : parent->transform().children())
        offer(child->object(), parentPath);
}

void ComponentsOf(World& world, std::string_view path, std::string_view partial,
                  std::vector<Candidate>& out, const char* after = " ") {
    // A path that finds an object limits the choice to that object's own components, even if none
    // match. Only when no object is found are all the registered types offered, leaving out the
    // abstract ones.
    if (const SceneObject* o = world.FindObject(path)) {
        for (const auto& c : o->components())
            if (!c->destroyPending()) AddIfPrefixed(out, c->type().name, partial, after);
        return;
    }
    for (const TypeInfo* t : TypeRegistry::Get().types())
        if (!t->abstract) AddIfPrefixed(out, t->name, partial, after);
}

// Object.Component.field, a part at a time.
void WatchPaths(World& world, std::string_view partial, std::vector<Candidate>& out) {
    // The number of dots tells which part is being typed. "Player" offers objects; "Player.Hea"
    // has head "Player" and tail "Hea" and offers components; "Player.Health.ma" has head
    // "Player.Health", so the type is "Health" and its fields are matched against "ma".
    const size_t last = partial.rfind('.');
    if (last == std::string_view::npos) return ObjectPaths(world, partial, out, "");
    const std::string_view head = partial.substr(0, last);
    const std::string_view tail = partial.substr(last + 1);
    const size_t middle = head.rfind('.');
    if (middle == std::string_view::npos) {
        // The names are gathered bare so that they can be matched against the tail. The head is
        // put back afterwards, because a candidate replaces the whole typed word.
        std::vector<Candidate> names;
        // The transform is offered by its fixed name, apart from the object's list of components.
        AddIfPrefixed(names, std::string(FieldWatch::kTransform), tail, ".");
        ComponentsOf(world, head, tail, names, ".");
        for (Candidate& c : names)
            out.push_back({Concat(head, ".", c.text), "."});
        return;
    }
    const std::string_view typeName = head.substr(middle + 1);
    std::vector<std::string> fields;
    if (typeName == FieldWatch::kTransform) {
        for (std::string_view f : FieldWatch::kTransformFields)
            fields.emplace_back(f);
    } else if (const TypeInfo* t = TypeRegistry::Get().Find(typeName)) {
        // Event lists are left out. Hidden fields stay in, unlike in the Field case of Candidates,
        // as a watch only reads.
        for (const FieldInfo& f : t->fields)
            if (f.type->kind != ValueKind::EventList) fields.push_back(f.name);
    }
    for (const std::string& f : fields)
        if (std::string_view(f).starts_with(tail)) out.push_back({Concat(head, ".", f), " "});
}

void Candidates(World& world, const Console& console, const std::vector<std::string>& words,
                size_t index, std::string_view partial, std::vector<Candidate>& out) {
    if (index == 0) {
        for (const ConsoleCommand* c : Console::Commands())
            AddIfPrefixed(out, c->name, partial);
        return;
    }
    const ConsoleCommand* command = Console::FindCommand(words[0]);
    // Word 0 is the command itself, so word i has its kind at words[i - 1]. Words past the
    // declared ones get no candidates.
    if (!command || index > command->words.size()) return;
    // The cases below read earlier words by fixed position: 1 is the object, 2 the component, 3
    // the field. A command that uses Component, Operation, Field or Value must declare its words
    // in that order. In "set Player Health ma" the index is 3, the kind is Field, and the fields
    // come from word 2, "Health".
    auto word = [&](size_t i) { return i < words.size() ? std::string_view(words[i]) : ""; };
    switch (command->words[index - 1]) {
        case ConsoleWord::Text:
            return;
        case ConsoleWord::ObjectPath:
            return ObjectPaths(world, partial, out);
        case ConsoleWord::Component:
            return ComponentsOf(world, word(1), partial, out);
        case ConsoleWord::Operation:
            if (const TypeInfo* t = TypeRegistry::Get().Find(word(2)))
                for (const OperationInfo& op : t->operations)
                    AddIfPrefixed(out, op.name, partial);
            return;
        case ConsoleWord::Field:
            if (const TypeInfo* t = TypeRegistry::Get().Find(word(2)))
                for (const FieldInfo& f : t->fields)
                    if (!f.hidden && f.set) AddIfPrefixed(out, f.name, partial);
            return;
        case ConsoleWord::Value: {
            const TypeInfo* t = TypeRegistry::Get().Find(word(2));
            const FieldInfo* f = t ? t->FindField(word(3)) : nullptr;
            if (!f) return;
            if (f->type->kind == ValueKind::Bool) {
                AddIfPrefixed(out, "false", partial);
                AddIfPrefixed(out, "true", partial);
            } else if (f->type->kind == ValueKind::Enum) {
                for (const EnumEntry& e : f->type->enumEntries)
                    AddIfPrefixed(out, e.name, partial);
            } else if (f->type->kind == ValueKind::ObjectRef) {
                // The bare word none is what the set command reads as a null reference.
                AddIfPrefixed(out, "none", partial);
                ObjectPaths(world, partial, out);
            }
            return;
        }
        case ConsoleWord::WatchPath:
            return WatchPaths(world, partial, out);
        case ConsoleWord::Watched:
            AddIfPrefixed(out, "all", partial);
            for (const FieldWatch& w : console.watches())
                AddIfPrefixed(out, w.name(), partial);
            return;
        case ConsoleWord::Scene:
            for (const BuildScene& s : SceneManager::Of(world).project().scenes)
                AddIfPrefixed(out, s.name, partial);
            return;
        case ConsoleWord::OnOff:
            AddIfPrefixed(out, "off", partial);
            AddIfPrefixed(out, "on", partial);
            return;
        case ConsoleWord::Command:
            for (const ConsoleCommand* c : Console::Commands())
                AddIfPrefixed(out, c->name, partial);
            return;
    }
}

// The words of a line being typed, the word the cursor is in (index and text) and where it
// starts in the line. A quote still open counts as closed at the end.
struct Typed {
    std::vector<std::string> words;
    size_t index = 0;
    std::string partial;
    // Counted in bytes of the raw line, at the opening quote if the word has one. The partial text
    // is the word without quotes and escapes, so its length need not match what stands in the
    // line.
    size_t start = 0;
    // Stays false when the line cannot be split even with a closing quote added; SortedCandidates
    // then returns nothing.
    bool ok = false;
};

Typed ReadTyped(std::string_view line) {
    Typed t;
    std::vector<bool> quoted;
    std::string text(line);
    if (!SplitScriptWords(text, t.words, quoted)) {
        // The failed attempt may have left words behind, so both lists are emptied before the
        // second one.
        t.words.clear();
        quoted.clear();
        if (!SplitScriptWords(text + "\"", t.words, quoted)) return t;
    }
    t.ok = true;
    if (line.empty() || IsSpace(line.back()) || t.words.empty()) {
        t.index = t.words.size();
        t.start = line.size();
        return t;
    }
    // For "load Le" the index is 1, the partial is "Le" and the start is 5.
    t.index = t.words.size() - 1;
    t.partial = t.words.back();
    if (!quoted.back()) {
        size_t s = line.size();
        while (s > 0 && !IsSpace(line[s - 1]))
            --s;
        t.start = s;
    } else {
        // The opening quote of the last word: the last quote not escaped, or the one before it
        // when the word's quotes are closed.
        size_t s = line.rfind('"');
        if (line.back() == '"' && s == line.size() - 1 && s > 0) s = line.rfind('"', s - 1);
        t.start = s == std::string_view::npos ? 0 : s;
    }
    return t;
}

std::string Quote(const std::string& word) {
    // An empty word is quoted too, as it would otherwise vanish from the line.
    if (word.find_first_of(" \t\"") == std::string::npos && !word.empty()) return word;
    std::string s = "\"";
    for (char c : word) {
        // With these escapes Big "A" becomes "Big \"A\"" and stays one word.
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

std::vector<Candidate> SortedCandidates(World& world, const Console& console, const Typed& t) {
    std::vector<Candidate> out;
    if (!t.ok) return out;
    Candidates(world, console, t.words, t.index, t.partial, out);
    std::sort(out.begin(), out.end(),
              [](const Candidate& a, const Candidate& b) { return a.text < b.text; });
    // unique drops only neighbours that are equal, so the sort has to come first. Duplicates are
    // normal here: two components of one type, or two objects with the same path.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Candidate& a, const Candidate& b) { return a.text == b.text; }),
              out.end());
    return out;
}

}  // namespace

// --- The table of commands ----------------------------------------------------------------------

bool Console::RegisterCommand(ConsoleCommand command) {
    for (const ConsoleCommand& c : Table())
        WAYMARK_ASSERT(c.name != command.name, "console command registered twice");
    // Growing the table can move its entries, so pointers from Commands or FindCommand must not be
    // kept across a registration.
    Table().push_back(std::move(command));
    // The constant result lets a call initialize a variable at namespace scope, which is how code
    // can run before main.
    return true;
}

std::vector<const ConsoleCommand*> Console::Commands() {
    std::vector<const ConsoleCommand*> out;
    for (const ConsoleCommand& c : Table())
        out.push_back(&c);
    // The table is in order of registration, which depends on the order of static initialization;
    // sorting by name gives help and completion a stable order.
    std::sort(out.begin(), out.end(),
              [](const ConsoleCommand* a, const ConsoleCommand* b) { return a->name < b->name; });
    return out;
}

const ConsoleCommand* Console::FindCommand(std::string_view name) {
    for (const ConsoleCommand& c : Table())
        if (c.name == name) return &c;
    return nullptr;
}

// --- Lines --------------------------------------------------------------------------------------

Console::Console() {
    // The log is given this object's address and the destructor takes the same one out, so a
    // console must stay where it was built.
    Log::AddSink(this);
}

Console::~Console() {
    Log::RemoveSink(this);
}

void Console::Add(Line line) {
    lines_.push_back(std::move(line));
    // The oldest line goes before scroll_ is adjusted, so the limit below uses the final size.
    // With scroll_ at 5 and room left, a new line makes it 6 and the same text stays in view; 0
    // keeps following the newest line.
    if (lines_.size() > kMaxLines) lines_.pop_front();
    // Someone reading back keeps their place while new lines arrive.
    if (scroll_ > 0) scroll_ = std::min(scroll_ + 1, lines_.size() - 1);
}

void Console::Write(LogLevel level, uint64_t frame, std::string_view text) {
    // The text is copied, since the view need not outlive the call.
    Add({Line::Kind::Log, level, frame, std::string(text)});
}

void Console::Reply(std::string text) {
    Add({Line::Kind::Reply, LogLevel::Info, Log::Frame(), std::move(text)});
}

void Console::Problem(std::string text) {
    Add({Line::Kind::Problem, LogLevel::Error, Log::Frame(), std::move(text)});
}

// --- Typing -------------------------------------------------------------------------------------

void Console::SetOpen(bool open) {
    open_ = open;
    // Only the list of candidates goes; the typed text, the history and the scroll position
    // survive closing and opening.
    listed_.clear();
}

void Console::SetInput(std::string text) {
    // The history position and the draft are left alone, because Browse calls this while it moves
    // through them.
    input_ = std::move(text);
    cursor_ = input_.size();
    listed_.clear();
}

void Console::Type(std::string_view text) {
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != '\t') clean += c;
    input_.insert(cursor_, clean);
    cursor_ += clean.size();
    listed_.clear();
}

void Console::Browse(int step) {
    if (history_.empty()) return;
    // A position past the end counts as the draft.
    if (browsing_ > history_.size()) browsing_ = history_.size();
    if (step < 0) {
        // The draft is saved only when leaving the end, so further steps up do not overwrite it.
        // With history a, b and "c" typed, Up shows b, then a, and stays there; Down shows b, then
        // "c" again.
        if (browsing_ == history_.size()) draft_ = input_;
        if (browsing_ > 0) --browsing_;
        SetInput(history_[browsing_]);
    } else if (browsing_ < history_.size()) {
        ++browsing_;
        SetInput(browsing_ == history_.size() ? draft_ : history_[browsing_]);
    }
}

void Console::Press(ConsoleKey key, World& world) {
    switch (key) {
        case ConsoleKey::Enter: {
            // Copied first, because SetInput empties input_ and Submit takes only a view.
            const std::string line = input_;
            SetInput("");
            Submit(world, line);
            return;
        }
        case ConsoleKey::Backspace:
            if (cursor_ == 0) return;
            {
                // Steps back to the first byte of the character, so that all its bytes go
                // together. For an "a" and a two-byte letter with the cursor at 3, from goes 2,
                // then 1, and two bytes are erased.
                size_t from = cursor_ - 1;
                while (from > 0 && IsContinuation(input_[from]))
                    --from;
                input_.erase(from, cursor_ - from);
                cursor_ = from;
            }
            listed_.clear();
            return;
        case ConsoleKey::Delete:
            if (cursor_ >= input_.size()) return;
            {
                size_t to = cursor_ + 1;
                while (to < input_.size() && IsContinuation(input_[to]))
                    ++to;
                input_.erase(cursor_, to - cursor_);
            }
            listed_.clear();
            return;
        case ConsoleKey::Left:
            // The step is taken inside the condition, so the body is empty; the loop ends on a
            // character's first byte or at 0.
            while (cursor_ > 0 && IsContinuation(input_[--cursor_])) {
            }
            return;
        case ConsoleKey::Right:
            // Passes the first byte, then any continuation bytes, to land before the next
            // character.
            if (cursor_ < input_.size()) ++cursor_;
            while (cursor_ < input_.size() && IsContinuation(input_[cursor_]))
                ++cursor_;
            return;
        case ConsoleKey::Home:
            cursor_ = 0;
            return;
        case ConsoleKey::End:
            cursor_ = input_.size();
            return;
        case ConsoleKey::Up:
            return Browse(-1);
        case ConsoleKey::Down:
            return Browse(1);
        case ConsoleKey::Tab:
            Complete(world);
            return;
        case ConsoleKey::PageUp:
            // Sizes are unsigned, so an empty list is handled apart: 0 - 1 would wrap to a huge
            // number.
            scroll_ = lines_.empty() ? 0 : std::min(scroll_ + 10, lines_.size() - 1);
            return;
        case ConsoleKey::PageDown:
            // Compared before subtracting for the same reason: 25 becomes 15, and 7 becomes 0.
            scroll_ = scroll_ > 10 ? scroll_ - 10 : 0;
            return;
        case ConsoleKey::Escape:
            SetOpen(false);
            return;
    }
}

bool Console::Submit(World& world, std::string_view line) {
    // Set before the echo is added, because Add would move a scrolled view along with the new line
    // and leave the answer out of sight.
    scroll_ = 0;
    std::string text(line);
    Add({Line::Kind::Echo, LogLevel::Info, Log::Frame(), Concat("> ", text)});
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!SplitScriptWords(text, words, quoted)) {
        Problem("a quote is not closed");
        return false;
    }
    // A blank line is echoed and counts as success, but does not enter the history.
    if (words.empty()) return true;
    // Stored before the command is looked up, so a mistyped line can be recalled and mended. The
    // same line sent twice in a row is kept once.
    if (history_.empty() || history_.back() != text) history_.push_back(text);
    browsing_ = history_.size();
    draft_.clear();
    // A quoted first word is not taken as a command, even if it spells one.
    const ConsoleCommand* command = quoted[0] ? nullptr : FindCommand(words[0]);
    if (!command) {
        std::vector<std::string> names;
        for (const ConsoleCommand* c : Commands())
            names.push_back(c->name);
        const std::string near = TypeRegistry::Nearest(words[0], names);
        Problem(Concat(
            "unknown command \"", words[0], "\"",
            near.empty() ? "; help lists the commands" : Concat("; did you mean \"", near, "\"?")));
        return false;
    }
    // Both lists skip the command word and stay parallel: quoted[i] tells whether args[i] was
    // written in quotes.
    ConsoleCall call{
        world, *this, text, {words.begin() + 1, words.end()}, {quoted.begin() + 1, quoted.end()}};
    const Result done = command->run(call);
    if (done) return true;
    // A command may fail with an empty message and leave it to its usage text to explain.
    Problem(done.message().empty() ? Concat("expected: ", command->usage) : done.message());
    return false;
}

std::vector<std::string> Console::Complete(World& world) {
    // Only the text before the cursor is completed; what follows it is put back unchanged at the
    // end.
    const std::string before = input_.substr(0, cursor_);
    const Typed typed = ReadTyped(before);
    const std::vector<Candidate> found = SortedCandidates(world, *this, typed);
    std::vector<std::string> names;
    for (const Candidate& c : found)
        names.push_back(c.text);
    listed_.clear();
    if (found.empty()) return names;
    std::string fill;
    if (found.size() == 1) {
        // A single candidate replaces the whole word and brings its ending: "unw" becomes
        // "unwatch" and a space.
        fill = Quote(found[0].text) + found[0].after;
    } else {
        // What every candidate shares.
        std::string shared = found[0].text;
        for (const Candidate& c : found) {
            size_t n = 0;
            while (n < shared.size() && n < c.text.size() && shared[n] == c.text[n])
                ++n;
            // The shared part can only shrink from one candidate to the next: "Player" and
            // "Platform" leave "Pla".
            shared.resize(n);
        }
        // If the candidates share no more than was typed, the raw text is kept with its own
        // quotes.
        fill = shared.size() > typed.partial.size() ? Quote(shared) : before.substr(typed.start);
        // The word is not finished, so the closing quote comes off and typing can go on inside it.
        // "Big Door" and "Big Dog" share Big Do, which goes in as "Big Do without the last quote.
        // The size test spares a lone opening quote.
        if (fill.size() > 1 && fill.front() == '"' && fill.back() == '"') fill.pop_back();
        // Only the shown list is cut to kMaxListed; the caller gets every name.
        listed_.assign(names.begin(), names.begin() + std::min(names.size(), kMaxListed));
        if (names.size() > kMaxListed)
            listed_.push_back(Concat("(", names.size() - kMaxListed, " more)"));
    }
    input_ = before.substr(0, typed.start) + fill + input_.substr(cursor_);
    cursor_ = typed.start + fill.size();
    return names;
}

std::vector<std::string> ConsoleCandidates(World& world, const Console& console,
                                           std::string_view line) {
    std::vector<std::string> names;
    // Reads the line as if the cursor were at its end, and leaves the console's own input alone.
    for (const Candidate& c : SortedCandidates(world, console, ReadTyped(line)))
        names.push_back(c.text);
    return names;
}

// --- Watches ------------------------------------------------------------------------------------

Result Console::AddWatch(std::string_view text) {
    FieldWatch w;
    if (Result parsed = FieldWatch::Parse(text, w); !parsed) return parsed;
    // Watching the same name again succeeds and adds nothing, so each name is in the list once and
    // RemoveWatch need only erase one.
    for (const FieldWatch& each : watches_)
        if (each.name() == w.name()) return Result::Ok();
    watches_.push_back(std::move(w));
    return Result::Ok();
}

bool Console::RemoveWatch(std::string_view text) {
    const auto it = std::find_if(watches_.begin(), watches_.end(),
                                 [&](const FieldWatch& w) { return w.name() == text; });
    if (it == watches_.end()) return false;
    watches_.erase(it);
    return true;
}

void Console::SampleWatches(World& world) {
    for (FieldWatch& w : watches_)
        w.Sample(world);
}

}  // namespace waymark
