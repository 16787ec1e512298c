#pragma once
// Values held once per component class for the whole run of the application (registered
// managers, progress numbers, settings). They survive scene loads; only tests reset them, so
// that each test starts from a fresh process's state.

#include <functional>
#include <utility>
#include <vector>

namespace waymark {

class ClassWideRegistry {
public:
    /// Puts every class-wide value back to its initial value. For tests only.
    static void ResetAllForTests();
    static void Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

private:
    static std::vector<std::function<void()>>& Resets();
};

/// A process-wide value with a known initial value.
template <class T>
class ClassWide {
public:
    explicit ClassWide(T initial = T{}) : value_(initial) {
        ClassWideRegistry::Add([this, initial] { value_ = initial; });
    }
    ClassWide(const ClassWide&) = delete;
    ClassWide& operator=(const ClassWide&) = delete;

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    ClassWide& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    T& get() { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
};

}  // namespace waymark
