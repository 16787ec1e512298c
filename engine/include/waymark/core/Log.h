#pragma once
// The diagnostic log: information, warning and error lines, plus an optional trace of event
// lists and operations. Sinks receive every line with the frame it was written in.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace waymark {

enum class LogLevel { Info, Warning, Error, Trace };

/// The fixed upper-case name of a level, as printed by the standard output sink.
const char* LogLevelName(LogLevel level);

class World;

/// Receives log lines.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, uint64_t frame, std::string_view text) = 0;

private:
    friend class Log;
    friend class World;
    World* world_ = nullptr;  // the world whose lines alone it receives; nullptr: every line
};

/// The log. A line goes to the sinks of the application (standard output, a test's capture) and
/// to those of the world that runs now, stamped with that world's frame. Main thread only.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Written only while tracing is on; callers check TraceEnabled() before building the text.
    static void Trace(std::string_view text) {
        if (trace_) Write(LogLevel::Trace, text);
    }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink that receives every line.
    static void AddSink(LogSink* sink);
    /// Adds a sink that receives only the lines written while `world` runs.
    static void AddSink(World& world, LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static bool TraceEnabled() { return trace_; }
    static void SetTraceEnabled(bool on) { trace_ = on; }
    /// The frame number stamped on lines: the running world's, or the last one seen.
    static uint64_t Frame();
    /// The frame stamped on lines written while no world exists.
    static void SetFrame(uint64_t frame) { frame_ = frame; }

private:
    friend class World;
    static inline std::vector<LogSink*> sinks_;
    static inline bool trace_ = false;
    static inline uint64_t frame_ = 0;  // the last world's frame, once it is gone
};

/// Prints `[frame N] LEVEL text` to standard output.
class StdoutLogSink : public LogSink {
public:
    void Write(LogLevel level, uint64_t frame, std::string_view text) override;
};

/// Keeps lines in memory, for tests. Registers itself for its lifetime.
class MemoryLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        uint64_t frame;
        std::string text;
    };
    /// Receives every line.
    MemoryLogSink() { Log::AddSink(this); }
    /// Receives the lines written while `world` runs (until the world ends).
    explicit MemoryLogSink(World& world) { Log::AddSink(world, this); }
    ~MemoryLogSink() override { Log::RemoveSink(this); }
    MemoryLogSink(const MemoryLogSink&) = delete;
    MemoryLogSink& operator=(const MemoryLogSink&) = delete;

    void Write(LogLevel level, uint64_t frame, std::string_view text) override {
        lines.push_back({level, frame, std::string(text)});
    }
    /// Texts of the lines at `level`, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// Texts of the information, warning and error lines, in order.
    std::vector<std::string> Texts() const;
    /// True when some line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines.clear(); }

    std::vector<Line> lines;
};

/// Joins values into one string with operator<<; for building log texts off the per-frame path.
template <class... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace waymark
