#pragma once
// An owning pointer whose copies copy what it points at: for data that few instances of a
// copyable value have, kept out of line so that the rest pay a pointer for it.

#include <memory>
#include <utility>

namespace waymark {

template <class T>
class CopiedPtr {
public:
    CopiedPtr() = default;
    explicit CopiedPtr(T value) : p_(std::make_unique<T>(std::move(value))) {}
    CopiedPtr(const CopiedPtr& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
    CopiedPtr(CopiedPtr&&) noexcept = default;
    CopiedPtr& operator=(const CopiedPtr& other) {
        if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
        return *this;
    }
    CopiedPtr& operator=(CopiedPtr&&) noexcept = default;

    T* get() const { return p_.get(); }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    std::unique_ptr<T> p_;
};

}  // namespace waymark
