#pragma once
// A vector in 16 bytes (a pointer and two 32-bit counts in place of std::vector's three
// pointers), for the short lists that every scene object and event list carries: components,
// children, entries. The usual subset of std::vector, with the same invalidation rules.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "waymark/core/Assert.h"

namespace waymark {

template <class T>
class CompactVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    CompactVector() = default;
    CompactVector(const CompactVector& other) { Append(other.begin(), other.end()); }
    CompactVector(CompactVector&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    CompactVector& operator=(const CompactVector& other) {
        if (this != &other) {
            clear();
            Append(other.begin(), other.end());
        }
        return *this;
    }
    CompactVector& operator=(CompactVector&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~CompactVector() { Release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_t n) {
        if (n > capacity_) Reallocate(n);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) {
            // Made in the new storage first: the arguments may refer to an element.
            const size_t n = Grown();
            T* fresh = Allocate(n);
            try {
                ::new (fresh + size_) T(std::forward<Args>(args)...);
            } catch (...) {
                std::allocator<T>().deallocate(fresh, n);
                throw;
            }
            MoveInto(fresh);
            Adopt(fresh, n);
        } else {
            ::new (data_ + size_) T(std::forward<Args>(args)...);
        }
        return data_[size_++];
    }
    void pop_back() { data_[--size_].~T(); }
    /// Removes the element at `at`, keeping the order of the rest; returns what follows it.
    T* erase(T* at) { return erase(at, at + 1); }
    T* erase(T* first, T* last) {
        T* out = std::move(last, end(), first);
        for (T* p = out; p != end(); ++p)
            p->~T();
        size_ -= static_cast<uint32_t>(last - first);
        return first;
    }
    /// Appends [first, last), which must not lie in this vector.
    template <class It>
    void insert(T* at, It first, It last) {
        WAYMARK_ASSERT(at == end(), "CompactVector inserts at its end only");
        Append(first, last);
    }
    void clear() {
        for (T* p = begin(); p != end(); ++p)
            p->~T();
        size_ = 0;
    }
    void shrink_to_fit() {
        if (size_ == 0)
            Release();
        else if (size_ < capacity_)
            Reallocate(size_);
    }

private:
    static T* Allocate(size_t n) { return std::allocator<T>().allocate(n); }
    // The capacity for one more element: doubled, as std::vector grows.
    size_t Grown() const {
        WAYMARK_ASSERT(size_ < UINT32_MAX, "CompactVector holds at most 2^32 - 1 elements");
        return capacity_ == 0 ? 1 : std::min<size_t>(UINT32_MAX, size_t{2} * capacity_);
    }
    template <class It>
    void Append(It first, It last) {
        reserve(size_ + static_cast<size_t>(std::distance(first, last)));
        for (; first != last; ++first) {
            ::new (data_ + size_) T(*first);
            ++size_;
        }
    }
    void MoveInto(T* fresh) {
        for (uint32_t i = 0; i < size_; ++i) {
            ::new (fresh + i) T(std::move_if_noexcept(data_[i]));
            data_[i].~T();
        }
    }
    void Adopt(T* fresh, size_t n) {
        if (data_) std::allocator<T>().deallocate(data_, capacity_);
        data_ = fresh;
        capacity_ = static_cast<uint32_t>(n);
    }
    void Reallocate(size_t n) {
        WAYMARK_ASSERT(n <= UINT32_MAX, "CompactVector holds at most 2^32 - 1 elements");
        T* fresh = Allocate(n);
        MoveInto(fresh);
        Adopt(fresh, n);
    }
    void Release() {
        clear();
        if (data_) std::allocator<T>().deallocate(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    }

    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

/// Removes every element for which `pred` holds, as std::erase_if does for a std::vector.
template <class T, class Pred>
size_t erase_if(CompactVector<T>& v, Pred pred) {
    T* out = v.begin();
    for (T* p = v.begin(); p != v.end(); ++p)
        if (!pred(*p)) {
            if (out != p) *out = std::move(*p);
            ++out;
        }
    const auto removed = static_cast<size_t>(v.end() - out);
    v.erase(out, v.end());
    return removed;
}

/// Removes every element equal to `value`, as std::erase does for a std::vector.
template <class T, class U>
size_t erase(CompactVector<T>& v, const U& value) {
    return erase_if(v, [&](const T& e) { return e == value; });
}

}  // namespace waymark
