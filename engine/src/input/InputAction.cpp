/*
 * Turns the control state of each input frame into action values and phase callbacks, and builds
 * sets, maps and actions from a line-based text format. Parse gives an action two lists:
 * bindings_, the description that lookups search, and sources_, the resolved controls that
 * Evaluate reads. A frame then passes in two steps: Update compares the new reading with the
 * stored one and gathers due phases as bits in pending_, and Notify takes those bits and calls the
 * listeners. An action reaches the input system through its map and asset, and that pointer may be
 * null, as for a set parsed just to check names.
 */
#include "waymark/input/InputAction.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// ---------------------------------------------------------------------------------------------
// Bindings

bool InputBinding::Matches(const InputBinding& mask) const {
    const auto same = EqualsNoCase;
    // A mask with no criteria matches nothing; without this test it would pass every check below
    // and match the first binding.
    if (mask.path.empty() && mask.name.empty() && mask.action.empty()) return false;
    if (!mask.path.empty() && !same(mask.path, path)) return false;
    if (!mask.name.empty() && !same(mask.name, name)) return false;
    // Unlike path and name, the action is compared with case. "Player/Jump" matches in full or as
    // "Jump". For an action without a slash, find gives npos and npos + 1 wraps to 0, so the whole
    // name is compared.
    if (!mask.action.empty() && mask.action != action &&
        action.substr(action.find('/') + 1) != mask.action)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Actions

namespace {
// The enum value is the bit number in pending_, so a phase numbered 8 or above would be lost in
// the cast.
constexpr uint8_t Bit(InputAction::Phase p) {
    return static_cast<uint8_t>(1u << int(p));
}
}  // namespace

// The map is kept by address and followed by system() and fullName(), so it must outlive the
// action.
InputAction::InputAction(InputActionMap& map, std::string name, Type type)
    : map_(&map), name_(std::move(name)), type_(type) {}

InputAction::~InputAction() {
    // An action still known to its system (enabled, or due a notification) leaves it; one whose
    // system has gone touches nothing.
    if (enabled_ || queued_)
        if (InputSystem* s = system()) s->OnActionDestroyed(this);
}

InputSystem* InputAction::system() const {
    return map_->asset().system();
}

std::string InputAction::fullName() const {
    return map_->name() + "/" + name_;
}

// Reads the frame without touching the action's state, so Enable can take a first reading and
// Update can compare old with new. With no actuated source the results stay zero. The edge is
// gathered over all sources, not just the winning one.
void InputAction::Evaluate(const InputFrame& frame, Vec2& value, float& level, bool& edge) const {
    value = Vec2(0.f);
    level = 0.f;
    edge = false;
    for (const Source& s : sources_) {
        Vec2 v;
        float l;
        if (s.composite) {
            // UINT16_MAX marks a direction the composite does not bind; it counts as a control at
            // rest and is not looked up in the frame.
            auto lv = [&](ControlId c) { return c.index == UINT16_MAX ? 0.f : frame.Level(c); };
            // The parts lie in the order up, down, left, right, so x is right minus left and y is
            // up minus down. Opposite directions held equally cancel to 0.
            v = Vec2(lv(s.parts[3]) - lv(s.parts[2]), lv(s.parts[0]) - lv(s.parts[1]));
            l = glm::length(v);
            // Digital composites report a direction: W and D together give a unit diagonal.
            if (l > 1e-6f) {
                // (1, 1) has length 1.414 and becomes about (0.707, 0.707). Partial levels are
                // stretched too: right alone at 0.3 is reported as (1, 0) at level 1. The
                // threshold above keeps a resting composite from dividing by zero.
                v /= l;
                l = 1.f;
            }
            // The edge comes from the parts and not from their sum, so pressing W while S is held
            // is an edge even though the vector is zero.
            for (const ControlId& c : s.parts)
                if (c.index != UINT16_MAX && frame.Pressed(c)) edge = true;
        } else {
            v = frame.Value(s.control);
            l = frame.Level(s.control);
            if (frame.Pressed(s.control)) edge = true;
        }
        // Several bindings: the most actuated control wins.
        if (l > level) {
            // The comparison is strict, so on a tie the binding written first in the file stays
            // the winner.
            level = l;
            value = v;
        }
    }
}

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    pending_ = 0;
    // Zero means no press or release since enabling; the two queries below test for it.
    pressedSample_ = releasedSample_ = 0;
    phase_ = Phase::Waiting;
    InputSystem* s = system();
    if (!s) return;
    s->OnActionEnabled(this);
    bool edge;
    // The phase stays Waiting even if a control is already actuated. That is what makes the next
    // Update of a value action see a fresh start.
    Evaluate(s->frame(), value_, level_, edge);
    // A value action reads its controls at once; its start is reported at the next update.
    // A button already down is not a press.
    held_ = level_ >= kPressPoint;
    // A button's value carries its level in x. Because held_ was set just above, a button that is
    // down now yields no Started at the next Update, but its later release still yields Canceled.
    if (type_ == Type::Button) value_ = Vec2(level_, 0.f);
}

// Stops the action silently: a held action gets no Canceled, and phases still pending are dropped.
// The press and release stamps may stay, since the queries test enabled_ first and Enable resets
// them.
void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    phase_ = Phase::Disabled;
    held_ = false;
    value_ = Vec2(0.f);
    level_ = 0.f;
    pending_ = 0;
    if (InputSystem* s = system()) s->OnActionDisabled(this);
}

// Compares the stamp left by Update with the system's current sample count, so the answer lapses
// by itself once the count moves on and no flag needs clearing.
bool InputAction::WasPressedThisFrame() const {
    const InputSystem* s = system();
    return enabled_ && s && pressedSample_ != 0 && pressedSample_ == s->sampleCount();
}

// Update sets the stamps in its button branch alone, so for a value action both queries answer
// false.
bool InputAction::WasReleasedThisFrame() const {
    const InputSystem* s = system();
    return enabled_ && s && releasedSample_ != 0 && releasedSample_ == s->sampleCount();
}

// Takes one sample and records which phases are due, without calling a handler. The result says
// whether Notify has both something to deliver and a listener entry to consider.
bool InputAction::Update(const InputFrame& frame, uint64_t sample) {
    Vec2 value;
    float level;
    bool edge;
    Evaluate(frame, value, level, edge);
    if (type_ == Type::Button) {
        const bool wasHeld = held_;
        const bool nowHeld = level >= kPressPoint;
        // A press and release between two frames still counts as a press of this frame.
        if (!wasHeld && (nowHeld || edge)) {
            pressedSample_ = sample;
            pending_ |= Bit(Phase::Started) | Bit(Phase::Performed);
            // A tap within one frame arrives with the edge set and the level back under the press
            // point. All three phases become due and both stamps get this sample, so the pressed
            // and released queries are true together.
            if (!nowHeld) {
                releasedSample_ = sample;
                pending_ |= Bit(Phase::Canceled);
            }
        } else if (wasHeld && !nowHeld) {
            releasedSample_ = sample;
            pending_ |= Bit(Phase::Canceled);
        }
        held_ = nowHeld;
        phase_ = nowHeld ? Phase::Performed : Phase::Waiting;
    } else {
        const bool wasActive = phase_ == Phase::Started || phase_ == Phase::Performed;
        // Any level above 0 makes a value action active; kPressPoint matters just for held_.
        const bool nowActive = level > 0.f;
        // With a stick going 0, 0.2, 0.5, 0.5, 0 along x, the samples after the first give Started
        // and Performed, then Performed, then nothing, then Canceled.
        if (nowActive && !wasActive)
            pending_ |= Bit(Phase::Started) | Bit(Phase::Performed);
        else if (nowActive && value != value_)
            pending_ |= Bit(Phase::Performed);
        else if (!nowActive && wasActive)
            pending_ |= Bit(Phase::Canceled);
        held_ = level >= kPressPoint;
        phase_ = nowActive ? Phase::Performed : Phase::Waiting;
    }
    // Stored after the branches, because the value branch compares the new value with the previous
    // one.
    value_ = type_ == Type::Button ? Vec2(level, 0.f) : value;
    level_ = level;
    return pending_ != 0 && !listeners_.empty();
}

void InputAction::Notify(double time) {
    const uint8_t due = pending_;
    // Cleared before any handler runs, so a phase that becomes due during delivery is kept for the
    // next notification instead of being wiped afterwards.
    pending_ = 0;
    // The fixed order gives listeners a whole sequence for a tap: Started, Performed, Canceled.
    for (Phase p : {Phase::Started, Phase::Performed, Phase::Canceled}) {
        if (!(due & Bit(p))) continue;
        if (!enabled_) break;  // a handler disabled the action: the rest is not delivered
        Notify(p, time);
    }
}

// Calls the listeners of one phase. After each callback the loop reads this action's members
// again, so a handler may disable the action or change its listeners but must not destroy it.
void InputAction::Notify(Phase phase, double time) {
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    // The value and level are those at the end of the sample, the same for each phase. The Started
    // of a tap that is already over therefore carries the released level.
    ctx.value = value_;
    ctx.level = level_;
    ctx.time = time;
    // A counter and not a flag, so that a nested delivery does not end the protection of the outer
    // one.
    ++delivering_;
    // Handlers added meanwhile wait for the next notification.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && enabled_; ++i) {
        // Copied, since a handler that adds a listener can make the vector reallocate and leave a
        // reference dangling.
        const Listener l = listeners_[i];
        // A null callback is an entry removed during this delivery.
        if (l.callback && l.phase == phase) l.callback(l.self, ctx);
    }
    // Only the outermost delivery compacts the list; doing it earlier would shift entries under a
    // loop that still counts by index.
    if (--delivering_ == 0 && listenersDirty_) {
        std::erase_if(listeners_, [](const Listener& l) { return l.callback == nullptr; });
        listenersDirty_ = false;
    }
}

// Duplicates are kept: a handler added twice is called twice and has to be removed twice.
void InputAction::AddListener(Phase phase, void* self, Callback callback) {
    listeners_.push_back({phase, self, callback});
}

bool InputAction::RemoveListener(Phase phase, void* self, Callback callback) {
    for (Listener& l : listeners_) {
        if (l.phase == phase && l.self == self && l.callback == callback) {
            if (delivering_ > 0) {
                // During delivery the entry is blanked and stays in place, so the running loop's
                // indices still hold and the handler is not called again.
                l.callback = nullptr;
                listenersDirty_ = true;
            } else {
                // The erase invalidates the range loop, which is why the function returns straight
                // after it.
                listeners_.erase(listeners_.begin() + (&l - listeners_.data()));
            }
            return true;
        }
    }
    return false;
}

// Leaves out blanked entries still waiting for compaction, so a removal shows at once even inside
// a handler.
size_t InputAction::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Listener& l) { return l.callback; }));
}

// ---------------------------------------------------------------------------------------------
// Maps and sets

InputAction* InputActionMap::FindAction(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void InputActionMap::Enable() {
    for (const auto& a : actions_)
        a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : actions_)
        a->Disable();
}

// One enabled action is enough, since actions can be switched singly; an empty map is not enabled.
bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const auto& a) { return a->enabled(); });
}

InputActionAsset::~InputActionAsset() {
    // Done here, before the members are destroyed, because a disabled action finds its system by
    // way of its map and this asset.
    Disable();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    auto it = mapsByName_.find(name);
    return it == mapsByName_.end() ? nullptr : it->second;
}

// "Player/Jump" is looked up in that map alone, split at the first slash. A bare "Jump" goes
// through the maps in file order and the first hit wins, so a name used in two maps needs the full
// form.
InputAction* InputActionAsset::FindAction(std::string_view name) const {
    if (size_t slash = name.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(name.substr(0, slash));
        return map ? map->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(name)) return a;
    return nullptr;
}

// Flattens the bindings in the same order as FindBinding counts them, so its index fits this list.
std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (const InputAction* a : allActions_)
        out.insert(out.end(), a->bindings().begin(), a->bindings().end());
    return out;
}

// Composite heads and parts each take an index. If the first action has one four-part composite,
// its head is 0, its parts are 1 to 4, and the next action's first binding is 5.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction** action) const {
    int index = 0;
    for (InputAction* a : allActions_) {
        for (const InputBinding& b : a->bindings()) {
            if (b.Matches(mask)) {
                if (action) *action = a;
                return index;
            }
            ++index;
        }
    }
    if (action) *action = nullptr;
    return -1;
}

// Compares addresses and never reads through the pointer, so a null or stale one can be asked
// about.
bool InputActionAsset::Contains(const InputAction* action) const {
    return std::find(allActions_.begin(), allActions_.end(), action) != allActions_.end();
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_)
        m->Disable();
}

// ---------------------------------------------------------------------------------------------
// The text format

namespace {

// Also removes the carriage return left by Windows line ends. The casts matter because isspace is
// undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, so no word is empty. The words are views into the given
// text and last no longer than it does.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string Suggest(std::string_view path) {
    std::string near = TypeRegistry::Nearest(path, AllControlPaths());
    return near.empty() ? std::string() : " (did you mean \"" + near + "\"?)";
}

}  // namespace

// Carries on after a bad line so that one run reports as many problems as possible, but gives back
// a set only if this call added no error. Errors already in the vector do not count.
std::unique_ptr<InputActionAsset> InputActionAsset::Parse(InputSystem* system,
                                                          std::string_view text,
                                                          std::string_view source,
                                                          std::vector<std::string>& errors) {
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset(system));
    const size_t errorsBefore = errors.size();
    // The map and action that later lines add to. A rejected map or action line leaves null here,
    // so the lines beneath it are reported and not attached to the previous one.
    InputActionMap* map = nullptr;
    InputAction* action = nullptr;
    int lineNo = 0;
    auto error = [&](const std::string& message) {
        errors.push_back(std::string(source) + ":" + std::to_string(lineNo) + ": " + message);
    };

    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // On the last line end is the text's size, so pos passes it and the loop condition fails.
        // The continue statements further down rely on this.
        pos = end + 1;
        // Counted before blank, comment and wrapper lines are skipped, so messages carry the line
        // number an editor shows.
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        // The wrapper lines that let the file be compiled into the program as a string.
        if (line.empty() || line == "R\"inputactions(" || line == ")inputactions\"") {
            if (end == text.size()) break;
            continue;
        }
        const std::vector<std::string_view> w = Words(line);
        // The line is not empty after trimming, so there is at least one word.
        const std::string_view key = w[0];
        if (key == "set") {
            if (w.size() != 2)
                error("expected \"set NAME\"");
            else if (!asset->name_.empty())
                error("the set is already named \"" + asset->name_ + "\"");
            else
                asset->name_ = std::string(w[1]);
        } else if (key == "map") {
            action = nullptr;
            if (w.size() != 2) {
                error("expected \"map NAME\"");
                map = nullptr;
            } else if (asset->FindActionMap(w[1])) {
                error("duplicate map \"" + std::string(w[1]) + "\"");
                map = nullptr;
            } else {
                asset->maps_.push_back(
                    std::unique_ptr<InputActionMap>(new InputActionMap(*asset, std::string(w[1]))));
                // The vector owns its maps through pointers, so this address and the one in the
                // index stay valid as more maps are added.
                map = asset->maps_.back().get();
                asset->mapsByName_.emplace(map->name(), map);
            }
        } else if (key == "action") {
            action = nullptr;
            if (!map) {
                error("\"action\" outside a map");
            } else if (w.size() != 3 || (w[2] != "value" && w[2] != "button")) {
                error("expected \"action NAME value\" or \"action NAME button\"");
            } else if (map->FindAction(w[1])) {
                // Names need to be unique just within their map; "Player/Fire" and "UI/Fire" can
                // stand side by side.
                error("duplicate action \"" + std::string(w[1]) + "\" in map \"" + map->name() +
                      "\"");
            } else {
                const auto type =
                    w[2] == "value" ? InputAction::Type::Value : InputAction::Type::Button;
                map->actions_.push_back(
                    std::unique_ptr<InputAction>(new InputAction(*map, std::string(w[1]), type)));
                action = map->actions_.back().get();
                map->byName_.emplace(action->name(), action);
                // Keeps file order across all maps, which is the order behind binding indices.
                asset->allActions_.push_back(action);
            }
        } else if (key == "binding") {
            if (!action) {
                error("\"binding\" outside an action");
            } else if (w.size() != 2) {
                error("expected \"binding PATH\"");
            } else if (auto id = ParseControlPath(w[1])) {
                InputBinding b;
                // The path is kept as spelt in the file, while the control id is what gets read at
                // run time.
                b.path = std::string(w[1]);
                b.action = action->fullName();
                b.control = *id;
                action->bindings_.push_back(std::move(b));
                InputAction::Source s;
                s.control = *id;
                action->sources_.push_back(s);
            } else {
                error("unknown control \"" + std::string(w[1]) + "\"" + Suggest(w[1]));
            }
        } else if (key == "composite") {
            if (!action) {
                error("\"composite\" outside an action");
                continue;
            }
            // The order must agree with Evaluate, which takes 0 and 1 as up and down, and 2 and 3
            // as left and right.
            static constexpr const char* kParts[4] = {"up", "down", "left", "right"};
            InputAction::Source s;
            s.composite = true;
            for (ControlId& c : s.parts)
                c.index = UINT16_MAX;
            // Parts are gathered aside and joined to the action only when the whole line is good,
            // so a faulty composite adds nothing.
            std::vector<InputBinding> parts;
            bool ok = w.size() > 1;
            if (!ok) error("a composite needs parts: up=PATH down=PATH left=PATH right=PATH");
            for (size_t i = 1; i < w.size(); ++i) {
                // "up=<Keyboard>/w" splits into "up" and "<Keyboard>/w". Without an equals sign
                // the part is the whole word, so a bare "up" finds index 0 and is refused by the
                // npos test.
                const size_t eq = w[i].find('=');
                const std::string_view part = w[i].substr(0, eq);
                const int index =
                    static_cast<int>(std::find_if(std::begin(kParts), std::end(kParts),
                                                  [&](const char* p) { return part == p; }) -
                                     std::begin(kParts));
                if (eq == std::string_view::npos || index == 4) {
                    error("expected up=PATH, down=PATH, left=PATH or right=PATH, not \"" +
                          std::string(w[i]) + "\"");
                    ok = false;
                    continue;
                }
                if (s.parts[index].index != UINT16_MAX) {
                    error("composite part \"" + std::string(part) + "\" given twice");
                    ok = false;
                    continue;
                }
                const std::string_view path = w[i].substr(eq + 1);
                auto id = ParseControlPath(path);
                if (!id) {
                    error("unknown control \"" + std::string(path) + "\"" + Suggest(path));
                    ok = false;
                    continue;
                }
                s.parts[index] = *id;
                InputBinding b;
                b.path = std::string(path);
                b.name = kParts[index];
                b.isPartOfComposite = true;
                b.action = action->fullName();
                b.control = *id;
                parts.push_back(std::move(b));
            }
            if (!ok) continue;
            // The head comes before its parts, which follow in written order. The composite adds a
            // single source, so with four parts bindings_ grows by five and sources_ by one, and
            // their indices do not correspond.
            InputBinding head;
            head.path = "2DVector";
            head.isComposite = true;
            head.action = action->fullName();
            action->bindings_.push_back(std::move(head));
            for (InputBinding& b : parts)
                action->bindings_.push_back(std::move(b));
            action->sources_.push_back(s);
        } else {
            error("unknown line \"" + std::string(key) +
                  "\": expected set, map, action, binding or composite");
        }
        if (end == text.size()) break;
    }
    if (errors.size() != errorsBefore) return nullptr;
    return asset;
}

std::unique_ptr<InputActionAsset> LoadActionSetFile(InputSystem* system, const std::string& path,
                                                    std::vector<std::string>& errors) {
    // Passing an error code makes the file queries report failure by their result instead of
    // throwing.
    std::error_code ec;
    // Tested before opening, since some platforms let a stream open a directory and fail only on
    // reading.
    if (std::filesystem::is_directory(path, ec)) {
        errors.push_back(path + ": is a directory, not an action set file");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        errors.push_back(path + ": file not found or not readable");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lasts until Parse returns, which is enough because names and paths are
    // copied into the set.
    return InputActionAsset::Parse(system, text.str(), path, errors);
}

// ---------------------------------------------------------------------------------------------
// Embedded sets

namespace {
struct Embedded {
    std::vector<std::pair<std::string, const char*>> sets;
};
// A local static is built on first use, so registration works from static initialisers in whatever
// order they run.
Embedded& EmbeddedSets() {
    static Embedded e;
    return e;
}
}  // namespace

// The name is copied but the text pointer is kept, so the text must live as long as lookups go on.
// The constant result lets a namespace-scope variable make the call in its initialiser.
bool RegisterEmbeddedActionSet(const char* name, const char* text) {
    EmbeddedSets().sets.emplace_back(name, text);
    return true;
}

// If a name was registered twice, the earlier text is found.
const char* EmbeddedActionSet(std::string_view name) {
    for (const auto& [n, text] : EmbeddedSets().sets)
        if (n == name) return text;
    return nullptr;
}

// The set registered first is the default. The pointer leads into the stored name, so use it
// before another registration can move the entries.
const char* DefaultEmbeddedActionSetName() {
    const auto& sets = EmbeddedSets().sets;
    return sets.empty() ? "" : sets.front().first.c_str();
}

}  // namespace waymark
