#pragma once
// What a step that either works or fails for one reason returns: a reader of bytes or of a
// line, a check of a name. The message says what is wrong, in words for the person who wrote
// the input; the caller adds the place (a file, a line number) it knows.
//
//     Result DecodeWav(std::span<const uint8_t> bytes, SoundClip& out);
//     if (Result r = DecodeWav(bytes, clip); !r) ctx.Error("", r.message());
//
// A step that makes something returns ResultOf<T>: the thing, or the reason there is none.
//
//     ResultOf<std::shared_ptr<NavMesh>> built = NavMesh::Build(geometry, settings);
//     if (!built) Log::Error(built.message());
//
// Where every problem of a file is collected, each at its place, the step fills a LevelReport
// instead (level/LevelError.h).

#include <string>
#include <utility>

namespace waymark {

class [[nodiscard]] Result {
public:
    /// Success.
    Result() = default;
    static Result Ok() { return {}; }
    /// A failure for the reason `message`.
    static Result Fail(std::string message) { return Result(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    /// The reason of a failure; "" on success.
    const std::string& message() const { return message_; }

private:
    explicit Result(std::string message) : message_(std::move(message)), failed_(true) {}

    std::string message_;
    bool failed_ = false;
};

template <class T>
class [[nodiscard]] ResultOf {
public:
    /// Success, with what was made.
    ResultOf(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to success
    /// A failure (`failure` must be one).
    ResultOf(Result failure) : result_(std::move(failure)) {}  // NOLINT

    bool ok() const { return result_.ok(); }
    explicit operator bool() const { return result_.ok(); }
    const Result& result() const { return result_; }
    /// The reason of a failure; "" on success.
    const std::string& message() const { return result_.message(); }
    /// What was made (empty on a failure).
    T& value() { return value_; }
    const T& value() const { return value_; }

private:
    T value_{};
    Result result_;
};

}  // namespace waymark
