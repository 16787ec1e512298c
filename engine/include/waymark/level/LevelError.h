#pragma once
// Problems found in level data: each names the file, the place inside it (a JSON pointer such as
// "/objects/12/components/2/OnEnter/0/operation") and what was expected. A load collects every
// problem it finds instead of stopping at the first.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace waymark {

struct LevelError {
    /// The file, relative to the project when it is inside it.
    std::string file;
    /// JSON pointer of the offending value; empty for the file as a whole.
    std::string pointer;
    std::string message;
    /// Where in the file, when the reader knew it (0 when not): a place the pointer cannot
    /// name, such as a syntax error.
    int line = 0;
    int column = 0;

    /// "file: /pointer: message", or "file:line:column: message" for a problem placed by line
    /// (a syntax error) rather than by pointer: the raw form that tests match; what players and
    /// designers read is LevelReport::PlacedLines.
    std::string ToString() const;
};

/// The problems of one load, lint or validation. Warnings are problems that do not stop a load
/// (a missing partner, a value that makes a component do nothing): lint reports them, the loader
/// logs them and builds the level.
class LevelReport {
public:
    void Add(std::string file, std::string pointer, std::string message);
    void Add(LevelError error) { errors_.push_back(std::move(error)); }
    /// Adds a warning.
    void Warn(std::string file, std::string pointer, std::string message);
    void Append(const LevelReport& other);
    bool ok() const { return errors_.empty(); }
    const std::vector<LevelError>& errors() const { return errors_; }
    const std::vector<LevelError>& warnings() const { return warnings_; }
    /// Every problem, one line each, in the raw form (ToString) that keeps the exact pointer.
    std::vector<std::string> Lines() const;
    /// Every problem as lint, the loader and the run print it (core/ProblemLine.h):
    /// "file:line:column (Object) [Component.field]: message", the place read from the file
    /// (under `root` when relative); the file alone when the place cannot be read.
    std::vector<std::string> PlacedLines(const std::filesystem::path& root) const;
    /// The warnings, placed the same way.
    std::vector<std::string> PlacedWarningLines(const std::filesystem::path& root) const;
    /// True when some problem's message contains `fragment`.
    bool Contains(std::string_view fragment) const;

private:
    std::vector<LevelError> errors_;
    std::vector<LevelError> warnings_;
};

/// Escapes a key for use inside a JSON pointer ("~" and "/").
std::string PointerToken(std::string_view key);

}  // namespace waymark
