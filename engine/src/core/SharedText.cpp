#include "waymark/core/SharedText.h"

#include <unordered_map>

#include "waymark/core/ClassWide.h"

namespace waymark {

// The texts of one application context. Keys view the text of their node; nodes still held when
// the context ends stay with their holders, no longer shared.
struct SharedText::Table {
    std::unordered_map<std::string_view, Node*> nodes;
    Table() = default;
    Table(const Table&) {}  // each context starts from an empty table
    ~Table() {
        for (auto& [text, node] : nodes)
            node->table = nullptr;
    }
};

namespace {
const ClassWide<SharedText::Table>& Texts() {
    static const ClassWide<SharedText::Table> texts;
    return texts;
}
}  // namespace

SharedText::SharedText(std::string_view text) {
    if (text.empty()) return;
    Table& table = *Texts();
    if (auto it = table.nodes.find(text); it != table.nodes.end()) {
        node_ = it->second;
        ++node_->holders;
        return;
    }
    node_ = new Node{std::string(text), 1, &table};
    table.nodes.emplace(std::string_view(node_->text), node_);
}

SharedText& SharedText::operator=(const SharedText& other) {
    if (node_ != other.node_) {
        if (other.node_) ++other.node_->holders;
        Release();
        node_ = other.node_;
    }
    return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
    if (this != &other) {
        Release();
        node_ = other.node_;
        other.node_ = nullptr;
    }
    return *this;
}

void SharedText::Drop(Node* node) {
    if (node->table) node->table->nodes.erase(std::string_view(node->text));
    delete node;
}

const std::string& SharedText::Empty() {
    static const std::string empty;
    return empty;
}

size_t SharedText::LiveCount() {
    return Texts()->nodes.size();
}

}  // namespace waymark
