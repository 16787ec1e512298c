#pragma once
// The component reference (docs/components.md), generated from the registry: every component
// with its summary, fields (kind, default, description), event lists and operations, and the
// struct value types.

#include <string>

namespace waymark {

/// The reference as Markdown.
std::string ComponentReference();

}  // namespace waymark
