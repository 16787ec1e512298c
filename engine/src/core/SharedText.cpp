#include "waymark/core/SharedText.h"

#include <unordered_map>

namespace waymark {

namespace {
// Keys view the text of their node. Never destroyed, so that texts held by statics stay valid.
auto& Table() {
    static auto* table = new std::unordered_map<std::string_view, void*>();
    return *table;
}
}  // namespace

SharedText::SharedText(std::string_view text) {
    if (text.empty()) return;
    auto& table = Table();
    if (auto it = table.find(text); it != table.end()) {
        node_ = static_cast<Node*>(it->second);
        ++node_->holders;
        return;
    }
    node_ = new Node{std::string(text), 1};
    table.emplace(std::string_view(node_->text), node_);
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
    Table().erase(std::string_view(node->text));
    delete node;
}

const std::string& SharedText::Empty() {
    static const std::string empty;
    return empty;
}

size_t SharedText::LiveCount() { return Table().size(); }

}  // namespace waymark
