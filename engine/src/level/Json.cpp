/*
 * Parses level JSON with comments allowed, reports problems with their line and column, and finds
 * the places of given JSON pointers. One SAX handler, Reader, serves both jobs: with a root and a
 * report it builds a document and looks for repeated keys, while with a set of wanted pointers it
 * builds nothing and only records places. Offsets come from the cursor shared with CursorIterator
 * and from prevEnd_, which each value, key and bracket event moves on before the next token is
 * read. ParseLevelJson gives a document only when the whole text was read without adding a
 * problem.
 */
#include "waymark/level/Json.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "waymark/core/Log.h"

namespace waymark {

namespace {

// Line starts of a text, so that byte offsets become lines and columns in O(log n).
class LineIndex {
public:
    explicit LineIndex(std::string_view text) : text_(text) {}
    // The line table is built on the first call, so a text whose places are never asked for costs
    // no scan.
    TextPlace At(size_t offset) {
        if (starts_.empty()) {
            starts_.push_back(0);
            for (size_t i = 0; i < text_.size(); ++i)
                if (text_[i] == '\n') starts_.push_back(i + 1);
        }
        auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const size_t line = static_cast<size_t>(it - starts_.begin());
        return {static_cast<int>(line), static_cast<int>(offset - starts_[line - 1] + 1)};
    }

private:
    std::string_view text_;
    std::vector<size_t> starts_;
};

// The parser reads the text through this iterator, which publishes how far it has read: the
// SAX events carry no places, so the reader works them out from that cursor.
struct CursorIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Shared by all copies, as the parser works on copies of the iterator it is given.
    const char** cursor = nullptr;

    reference operator*() const { return *at; }
    CursorIterator& operator++() {
        *cursor = ++at;
        return *this;
    }
    CursorIterator operator++(int) {
        CursorIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CursorIterator& o) const { return at == o.at; }
};

// Builds the document (unless only places are wanted), reports repeated keys and numbers out of
// range with their places, and records the places of wanted pointers.
class Reader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    // Without a report, nothing is reported and repeated keys are not looked for. file is read
    // only when a problem is added, so it may be null when report is. Text and pointers are kept,
    // not copied, and must outlive the reader.
    Reader(std::string_view text, Json* root, const std::string* file, LevelReport* report,
           const std::set<std::string>* wanted)
        : text_(text),
          lines_(text),
          cursor_(text.data()),
          prevEnd_(text.data()),
          file_(file),
          report_(report),
          wanted_(wanted) {
        if (root) dom_.emplace(*root, false);
    }

    // Strict parsing makes anything but blanks and comments after the value an error. False means
    // that a parse error or too deep nesting stopped the reading; repeated keys do not stop it.
    bool Run() {
        CursorIterator first{text_.data(), &cursor_};
        CursorIterator last{text_.data() + text_.size(), &cursor_};
        const bool parsed = Json::sax_parse(first, last, this, nlohmann::json::input_format_t::json,
                                            /*strict=*/true, /*ignore_comments=*/true);
        return parsed && !failed_;
    }

    const std::map<std::string, TextPlace>& places() const { return places_; }

    // SAX events.
    bool null() {
        return Scalar([&] { return dom_->null(); });
    }
    bool boolean(bool v) {
        return Scalar([&] { return dom_->boolean(v); });
    }
    bool number_integer(Json::number_integer_t v) {
        return Number([&] { return dom_->number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return Number([&] { return dom_->number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const std::string& s) {
        return Number([&] { return dom_->number_float(v, s); });
    }
    bool string(std::string& v) {
        return Scalar([&] { return dom_->string(v); });
    }
    bool binary(Json::binary_t& v) {
        return Scalar([&] { return dom_->binary(v); });
    }
    bool start_object(std::size_t n) {
        if (!Deeper()) return false;
        BeginValue();
        // The frame keeps the length of the enclosing pointer, taken before pointer_ becomes this
        // object's own. The enclosing pointer is a prefix of the new one, so EndContainer only has
        // to cut back to that length.
        frames_.push_back({true, valueWanted_, 0, pointer_.size(), {}, {}});
        pointer_ = element_;
        prevEnd_ = cursor_;
        return !dom_ || dom_->start_object(n);
    }
    bool end_object() {
        EndContainer();
        return !dom_ || dom_->end_object();
    }
    bool start_array(std::size_t n) {
        if (!Deeper()) return false;
        BeginValue();
        frames_.push_back({false, valueWanted_, 0, pointer_.size(), {}, {}});
        pointer_ = element_;
        prevEnd_ = cursor_;
        return !dom_ || dom_->start_array(n);
    }
    bool end_array() {
        EndContainer();
        return !dom_ || dom_->end_array();
    }
    bool key(std::string& k) {
        Frame& f = frames_.back();
        // Start() reads on from prevEnd_, so it must run before prevEnd_ moves past this key. The
        // offset is kept because a member is located by its key, not by its value.
        keyStart_ = Start();
        prevEnd_ = cursor_;
        f.key = k;
        if (report_) {
            // emplace keeps the first offset, so a third use of a key is also reported against the
            // first. Parsing goes on, so one run can report several repeated keys.
            auto [it, fresh] = f.keys.emplace(k, keyStart_);
            if (!fresh) {
                const TextPlace first = lines_.At(it->second), again = lines_.At(keyStart_);
                Add(Concat(pointer_, "/", PointerToken(k)),
                    Concat("duplicate key \"", k, "\" at line ", again.line, ", column ",
                           again.column, "; it is already given at line ", first.line, ", column ",
                           first.column, " of this object"),
                    again);
            }
        }
        return !dom_ || dom_->key(k);
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        failed_ = true;
        // When only places are wanted, a malformed text just ends the reading, and places recorded
        // before the error stay.
        if (!report_) return false;
        if (e.id == 406) {
            // A number too large for a double: the lexer has read just past it.
            const size_t end = std::min(static_cast<size_t>(cursor_ - text_.data()), text_.size());
            // The last occurrence before the cursor is the token just read; the same digits may
            // also stand earlier in the text.
            const size_t start = text_.substr(0, end).rfind(token);
            const TextPlace at = lines_.At(start == std::string_view::npos ? end : start);
            Add("",
                Concat("malformed JSON: number out of range: ", token,
                       " is beyond the range of a number (about -1.8e308 to 1.8e308)"),
                at);
            return false;
        }
        // "[json.exception.parse_error.101] parse error at line L, column C: what": the place
        // goes in front, as with every other problem.
        std::string what = e.what();
        if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        TextPlace at;
        if (what.starts_with("parse error at line ")) {
            const char* p = what.c_str() + std::strlen("parse error at line ");
            char* end = nullptr;
            const long line = std::strtol(p, &end, 10);
            long column = 0;
            if (end && std::strncmp(end, ", column ", 9) == 0)
                column = std::strtol(end + 9, &end, 10);
            // The place is taken over only when both numbers were read and fit an int; otherwise
            // the message keeps its wording. end points into what, so the tail is copied to a new
            // string before what is replaced.
            if (end && std::strncmp(end, ": ", 2) == 0 && line > 0 && column > 0 &&
                line <= INT32_MAX && column <= INT32_MAX) {
                at = {static_cast<int>(line), static_cast<int>(column)};
                what = std::string(end + 2);
            }
        }
        Add("", Concat("malformed JSON: ", what), at);
        return false;
    }

private:
    struct Frame {
        bool object;
        bool wanted;  // its pointer leads to a wanted one (always, when nothing is located)
        size_t index;
        size_t pointerLength;  // of the enclosing pointer
        std::string key;
        std::unordered_map<std::string, size_t> keys;  // key -> offset of its first use
    };

    void Add(std::string pointer, std::string message, TextPlace at) {
        LevelError e{*file_, std::move(pointer), std::move(message)};
        e.line = at.line;
        e.column = at.column;
        report_->Add(std::move(e));
    }

    // Level data nests a few levels; a hostile file nesting thousands would make the pointers
    // that are kept cost time quadratic in its size.
    static constexpr size_t kMaxDepth = 512;
    bool Deeper() {
        if (frames_.size() < kMaxDepth) return true;
        failed_ = true;
        if (report_) {
            // The cursor stands just past the opening bracket, so one less is the bracket itself.
            const TextPlace at = lines_.At(static_cast<size_t>(cursor_ - text_.data()) - 1);
            Add("", Concat("malformed JSON: nested more than ", kMaxDepth, " levels deep"), at);
        }
        return false;
    }

    // The offset where the next token starts, skipping blanks, separators and comments.
    size_t Start() const {
        // Commas and colons are skipped unchecked, as the parser itself rejects misplaced ones. An
        // open block comment skips to the end of the text.
        size_t i = static_cast<size_t>(prevEnd_ - text_.data());
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':') {
                ++i;
            } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '/') {
                while (i < text_.size() && text_[i] != '\n')
                    ++i;
            } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '*') {
                const size_t close = text_.find("*/", i + 2);
                i = close == std::string_view::npos ? text_.size() : close + 2;
            } else {
                break;
            }
        }
        return i;
    }

    // Works out the pointer of the value that starts now, and records its place when wanted.
    void BeginValue() {
        const bool track = wanted_ != nullptr;
        // Nothing inside a value off every wanted path is wanted: no pointers are made there.
        if (track && !frames_.empty() && !frames_.back().wanted) {
            if (!frames_.back().object) ++frames_.back().index;
            // element_ keeps the pointer of the outermost container off the path, so containers
            // nested in it set pointer_ to that same text and cut it back to the same length.
            valueWanted_ = false;
            return;
        }
        size_t start = 0;
        if (frames_.empty()) {
            element_.clear();
            start = Start();
        } else if (Frame& f = frames_.back(); f.object) {
            element_ = Concat(pointer_, "/", PointerToken(f.key));
            start = keyStart_;
        } else {
            element_ = Concat(pointer_, "/", f.index++);
            if (track) start = Start();
        }
        // With no wanted set every value counts as wanted, since a repeated key at any depth is
        // reported with its full pointer.
        valueWanted_ = !track || wanted_->count(element_) != 0;
        if (track && valueWanted_) places_[element_] = lines_.At(start);
    }

    // Without a wanted set a scalar needs no pointer, but an array's index must still move: in [7,
    // {"k": 1, "k": 2}] the 7 raises it to 1, so the repeated key is reported at /1/k.
    template <class F>
    bool Scalar(F forward) {
        if (wanted_)
            BeginValue();
        else if (!frames_.empty() && !frames_.back().object)
            ++frames_.back().index;
        prevEnd_ = cursor_;
        return !dom_ || forward();
    }

    // A number is only known to end when the character after it has been read.
    template <class F>
    bool Number(F forward) {
        const bool ok = Scalar(forward);
        if (cursor_ > text_.data()) {
            const char c = cursor_[-1];
            if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' ||
                  c == '-'))
                prevEnd_ = cursor_ - 1;
        }
        return ok;
    }

    void EndContainer() {
        pointer_.resize(frames_.back().pointerLength);
        frames_.pop_back();
        prevEnd_ = cursor_;
    }

    std::string_view text_;
    LineIndex lines_;
    const char* cursor_;
    const char* prevEnd_;
    const std::string* file_;
    LevelReport* report_;
    const std::set<std::string>* wanted_;
    std::optional<Dom> dom_;
    std::vector<Frame> frames_;
    std::string pointer_, element_;
    size_t keyStart_ = 0;
    bool valueWanted_ = true;
    bool failed_ = false;
    std::map<std::string, TextPlace> places_;
};

}  // namespace

std::optional<Json> ParseLevelJson(std::string_view text, const std::string& file,
                                   LevelReport& report) {
    Json doc;
    // The report may already hold other problems, so only its growth counts. This catches repeated
    // keys, for which Run still returns true.
    const size_t before = report.errors().size();
    Reader reader(text, &doc, &file, &report, nullptr);
    if (!reader.Run() || report.errors().size() != before) return std::nullopt;
    return doc;
}

// Returns the wording of the problem, or an empty string for a regular file. status follows
// symbolic links, so a link to a regular file passes, and any failure to get the status is worded
// as not found.
std::string FileProblem(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return "file not found";
    if (std::filesystem::is_directory(status)) return "is a directory, not a file";
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
    return "";
}

std::optional<Json> ReadLevelJson(const std::filesystem::path& path, const std::string& file,
                                  LevelReport& report) {
    if (std::string problem = FileProblem(path); !problem.empty()) {
        report.Add(file, "", problem);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.Add(file, "", "file cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser then reports as malformed.
    text << in.rdbuf();
    return ParseLevelJson(text.str(), file, report);
}

std::map<std::string, TextPlace> LocateJsonPointers(std::string_view text,
                                                    const std::vector<std::string>& pointers) {
    std::set<std::string> wanted;
    // Every shorter pointer is wanted too: /a/b adds /a/b, /a and the empty root pointer. Reader
    // makes no pointers below a value that is not wanted, so without these it would never get down
    // to /a/b.
    for (const std::string& p : pointers)
        for (size_t end = p.size();; end = p.rfind('/', end - 1)) {
            wanted.insert(p.substr(0, end));
            if (end == 0 || end == std::string::npos) break;
        }
    Reader reader(text, nullptr, nullptr, nullptr, &wanted);
    reader.Run();
    std::map<std::string, TextPlace> out;
    const auto& found = reader.places();
    for (const std::string& p : pointers)
        for (size_t end = p.size();; end = p.rfind('/', end - 1)) {
            if (auto it = found.find(p.substr(0, end)); it != found.end()) {
                out[p] = it->second;
                break;
            }
            if (end == 0 || end == std::string::npos) break;
        }
    return out;
}

std::string DescribeJsonValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return Concat("a bool (", v.get<bool>() ? "true" : "false", ")");
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Concat("an integer (", v.dump(), ")");
        case Json::value_t::number_float:
            return Concat("a number (", v.dump(), ")");
        case Json::value_t::string: {
            // dump adds quotes and escapes, so the limit is on the printed form: anything over 40
            // bytes becomes 37 and three dots, 40 in all.
            std::string s = v.dump();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return Concat("a string (", s, ")");
        }
        case Json::value_t::array:
            return Concat("an array of ", v.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

}  // namespace waymark
