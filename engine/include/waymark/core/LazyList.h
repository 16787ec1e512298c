#pragma once
// A list that costs one pointer while it is empty: its std::vector is made when the first item
// arrives and dropped when the list empties. For list fields that most instances leave unset
// (a renderer's own mesh data, say), where an inline std::vector would cost 24 bytes each.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "waymark/core/Assert.h"

namespace waymark {

template <class T>
class LazyList {
public:
    using value_type = T;

    LazyList() = default;
    LazyList(std::initializer_list<T> items) { Take(std::vector<T>(items)); }
    LazyList(std::vector<T> items) { Take(std::move(items)); }
    LazyList(const LazyList& other) { *this = other; }
    LazyList(LazyList&&) noexcept = default;
    LazyList& operator=(const LazyList& other) {
        if (this == &other) return *this;
        if (other.empty())
            items_.reset();
        else if (items_)
            *items_ = *other.items_;
        else
            items_ = std::make_unique<std::vector<T>>(*other.items_);
        return *this;
    }
    LazyList& operator=(LazyList&&) noexcept = default;
    LazyList& operator=(std::vector<T> items) {
        Take(std::move(items));
        return *this;
    }
    LazyList& operator=(std::initializer_list<T> items) {
        Take(std::vector<T>(items));
        return *this;
    }

    /// The items as a vector (a shared empty one while there are none).
    const std::vector<T>& get() const { return items_ ? *items_ : Empty(); }
    operator const std::vector<T>&() const { return get(); }

    size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const {
        WAYMARK_ASSERT(i < size(), "list index out of range");
        return (*items_)[i];
    }
    T& operator[](size_t i) {
        WAYMARK_ASSERT(i < size(), "list index out of range");
        return (*items_)[i];
    }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    T* begin() { return items_ ? items_->data() : nullptr; }
    T* end() { return begin() + size(); }

    void resize(size_t n) {
        if (n == 0)
            items_.reset();
        else
            Items().resize(n);
    }
    void assign(size_t n, const T& value) {
        if (n == 0)
            items_.reset();
        else
            Items().assign(n, value);
    }
    void push_back(const T& value) { Items().push_back(value); }
    void clear() { items_.reset(); }

    friend bool operator==(const LazyList& a, const LazyList& b) { return a.get() == b.get(); }

private:
    static const std::vector<T>& Empty() {
        static const std::vector<T> empty;
        return empty;
    }
    std::vector<T>& Items() {
        if (!items_) items_ = std::make_unique<std::vector<T>>();
        return *items_;
    }
    void Take(std::vector<T> items) {
        if (items.empty())
            items_.reset();
        else if (items_)
            *items_ = std::move(items);
        else
            items_ = std::make_unique<std::vector<T>>(std::move(items));
    }

    std::unique_ptr<std::vector<T>> items_;
};

}  // namespace waymark
