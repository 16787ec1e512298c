/*
 * Hands each log message to the registered sinks, both the global ones and those of the current
 * world, and provides sinks that print or remember messages. The lists hold bare pointers, so a
 * sink has to be removed before it is destroyed.
 */
#include "waymark/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "waymark/core/World.h"

namespace waymark {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
        case LogLevel::Trace:
            return "TRACE";
    }
    return "?";
}

// Outside a world, the stored frame_ stands in for the world's frame count.
uint64_t Log::Frame() {
    const World* w = World::Current();
    return w ? w->time().frameCount : frame_;
}

void Log::Write(LogLevel level, std::string_view text) {
    World* w = World::Current();
    const size_t own = w ? w->logSinks_.size() : 0;
    if (sinks_.empty() && own == 0) return;
    // A sink may remove itself while writing; iterate over a copy of the (short) lists.
    LogSink* local[8];
    // Global sinks come first and the world's fill what is left of the eight places: with 6 global
    // and 4 own, n is 6 and m is 2.
    size_t n = std::min(sinks_.size(), std::size(local));
    std::copy_n(sinks_.begin(), n, local);
    const size_t m = std::min(own, std::size(local) - n);
    // A nonzero m implies a current world, so w is not null here.
    if (m) std::copy_n(w->logSinks_.begin(), m, local + n);
    const uint64_t frame = Frame();
    for (size_t i = 0; i < n + m; ++i)
        local[i]->Write(level, frame, text);
}

void Log::AddSink(LogSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Log::AddSink(World& world, LogSink* sink) {
    // Remembered so that RemoveSink can find the world's list from the sink alone.
    sink->world_ = &world;
    if (std::find(world.logSinks_.begin(), world.logSinks_.end(), sink) == world.logSinks_.end())
        world.logSinks_.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    if (sink->world_) std::erase(sink->world_->logSinks_, sink);
    sink->world_ = nullptr;
    std::erase(sinks_, sink);
}

void StdoutLogSink::Write(LogLevel level, uint64_t frame, std::string_view text) {
    // The length is given because the view need not end in a null character. Flushing after each
    // line gets it out before the program goes on.
    std::printf("[frame %llu] %s %.*s\n", static_cast<unsigned long long>(frame),
                LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

std::vector<std::string> MemoryLogSink::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Trace lines are left out here; they have to be asked for by level.
std::vector<std::string> MemoryLogSink::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.level != LogLevel::Trace) out.push_back(l.text);
    return out;
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t MemoryLogSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace waymark
