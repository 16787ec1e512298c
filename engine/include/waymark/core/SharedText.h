#pragma once
// An immutable text kept once however many hold it: names and labels that repeat across many
// objects (event-list names, entry labels) cost a pointer each, and the text goes with its last
// holder. Texts are shared within the application context of the running world (AppContext.h);
// one that outlives its context keeps its text, unshared. Main thread only, like the rest of the
// engine.

#include <cstdint>
#include <string>
#include <string_view>

namespace waymark {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string_view text);
    SharedText(const SharedText& other) : node_(other.node_) {
        if (node_) ++node_->holders;
    }
    SharedText(SharedText&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    SharedText& operator=(const SharedText& other);
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText() { Release(); }

    /// The text ("" when empty).
    const std::string& str() const { return node_ ? node_->text : Empty(); }
    bool empty() const { return node_ == nullptr; }

    /// Number of distinct texts held now in the running world's context, for leak checks in
    /// tests.
    static size_t LiveCount();

    /// The texts shared in one application context.
    struct Table;

private:
    struct Node {
        std::string text;
        uint32_t holders;
        Table* table;  // nullptr once the context that shared it has ended
    };
    static const std::string& Empty();
    void Release() {
        if (node_ && --node_->holders == 0) Drop(node_);
        node_ = nullptr;
    }
    static void Drop(Node* node);

    Node* node_ = nullptr;
};

}  // namespace waymark
