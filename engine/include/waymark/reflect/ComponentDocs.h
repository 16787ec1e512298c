#pragma once
// The component reference (docs/components.md), generated from the registry: every component
// with its summary, fields (kind, default, description), event lists and operations, and the
// struct value types.

#include <string>
#include <string_view>

namespace waymark {

/// The reference as Markdown.
std::string ComponentReference();

/// "a NavAgent", "an IntractManager".
std::string WithArticle(std::string_view name);

}  // namespace waymark
