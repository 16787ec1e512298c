/*
 * Writes the Markdown reference of the registered components and structs. ComponentReference walks
 * the type registry and appends to one string stream: an index of links, a section per component
 * that can be created, then value types and file formats. FieldTable serves components and structs
 * alike, and Cell fills the gaps that missing descriptions leave. The output follows the
 * registry's order, so a change in that order changes the text.
 */
#include "waymark/reflect/ComponentDocs.h"

#include <sstream>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// What a missing description reads as, so that the check of the file names the gap.
constexpr const char* kMissing = "(no description)";

// A bare '|' would end the table column, so it is escaped: "a|b" becomes "a\|b". Empty text
// becomes the missing-description marker.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out.empty() ? kMissing : out;
}

// A kind may bring its own wording for the docs; without one, the general type description is
// used.
std::string Kind(const TypeDesc& t) {
    const auto docs = KindInfo(t.kind).docs;
    return docs ? docs(t) : DescribeType(t);
}

void FieldTable(std::ostringstream& out, const std::vector<const FieldInfo*>& fields,
                const Component* prototype) {
    out << "| field | kind | default | description |\n|---|---|---|---|\n";
    for (const FieldInfo* f : fields) {
        // The default is whatever the field holds in the prototype. Without a prototype the column
        // stays blank, without empty backquotes.
        std::string value =
            prototype ? ValueText(*f->type, f->address(const_cast<Component*>(prototype))) : "";
        std::string kind = Kind(*f->type);
        if (f->range.HasBounds()) {
            std::string bounds = f->range.Text();
            // The leading "of " is cut because the bounds follow a comma here: "of X" is appended
            // to the kind as ", X".
            if (bounds.starts_with("of ")) bounds.erase(0, 3);
            kind += ", " + bounds;
        }
        if (f->range.nonEmpty) kind += ", not empty";
        if (f->required) kind += ", required";
        out << "| `" << f->name << "` | " << Cell(kind) << " | "
            << (value.empty() ? "" : "`" + value + "`") << " | " << Cell(f->description) << " |\n";
    }
    out << "\n";
}

// "Needs a NavAgent on its own object." from the partners the type declares.
std::string Needs(const TypeInfo& t) {
    // Alternatives within one need are joined by "or", separate needs by "; ". A partner type the
    // registry does not know is left out, and a need with no known partner adds nothing. With no
    // needs left the result is empty, without the closing full stop.
    std::string out;
    for (const PartnerNeed& need : t.partners) {
        std::string any;
        for (const std::type_info* p : need.anyOf)
            if (const TypeInfo* info = TypeRegistry::Get().Find(*p))
                any += (any.empty() ? "" : " or ") + WithArticle(info->name);
        if (any.empty()) continue;
        out += Concat(out.empty() ? "Needs " : "; ", any,
                      need.where == PartnerPlace::OwnObject
                          ? " on its own object"
                          : " in its scene or on an object kept across loads");
    }
    return out.empty() ? out : out + ".\n\n";
}

// The file struct whose part `s` is ("Project" for "Project.layer"), if any.
const StructInfo* FileOf(const StructInfo& s) {
    // The owner is the text before the first dot, so a name such as "Project.layer.item" also
    // belongs directly to "Project". A name without a dot gives null, as does an owner that is not
    // registered with a file.
    const size_t dot = s.name.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string_view owner = std::string_view(s.name).substr(0, dot);
    for (const StructInfo* f : TypeRegistry::Get().structs())
        if (!f->file.empty() && f->name == owner) return f;
    return nullptr;
}

void StructSection(std::ostringstream& out, const StructInfo& s) {
    out << "<a id=\"" << s.name << "\"></a>\n### " << s.name << "\n\n";
    if (!s.file.empty()) out << "Read from " << s.file << ".\n\n";
    std::vector<const FieldInfo*> fields;
    for (const FieldInfo& f : s.fields)
        fields.push_back(&f);
    // A struct has no component prototype to read defaults from, so that column stays blank.
    FieldTable(out, fields, nullptr);
}

}  // namespace

// Chosen by the first letter alone: "NavAgent" gives "a NavAgent", "Animator" gives "an Animator".
// An empty name gives just "a ".
std::string WithArticle(std::string_view name) {
    const bool vowel =
        !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string_view::npos;
    return Concat(vowel ? "an " : "a ", name);
}

std::string ComponentReference() {
    std::ostringstream out;
    out << "# Component reference\n\n"
           "Every component a level can place, with its fields (kind, default, meaning), the "
           "event\n"
           "lists it raises and the operations event lists can call. Generated from the registry "
           "by\n"
           "`waymark docs --write docs/components.md`; a test keeps it in step, so edit the\n"
           "registrations (`.Doc(...)`, `Summary(...)`), not this file. How values are written is\n"
           "in [level-format.md](level-format.md).\n\n";
    const auto& types = TypeRegistry::Get().types();
    // These links point at the anchors written with the sections below, so both must use the same
    // name and the same `create` test.
    for (const TypeInfo* t : types)
        if (t->create) out << "[" << t->name << "](#" << t->name << ") ";
    out << "\n\n";
    for (const TypeInfo* t : types) {
        if (!t->create) continue;  // abstract: its fields come with the components built on it
        out << "<a id=\"" << t->name << "\"></a>\n## " << t->name << "\n\n"
            << (t->summary.empty() ? kMissing : t->summary) << "\n\n"
            << Needs(*t);
        // Hidden is tested first, so a hidden event list goes under run-time state and not among
        // the event lists. The vectors hold pointers into t->fields and keep the order of
        // registration.
        std::vector<const FieldInfo*> fields, lists, state;
        for (const FieldInfo& f : t->fields)
            (f.hidden                               ? state
             : f.type->kind == ValueKind::EventList ? lists
                                                    : fields)
                .push_back(&f);
        const Component& proto = t->prototype();
        if (!fields.empty()) FieldTable(out, fields, &proto);
        if (!lists.empty()) {
            out << "| event list | raised |\n|---|---|\n";
            for (const FieldInfo* f : lists)
                out << "| `" << f->name << "` | " << Cell(f->description) << " |\n";
            out << "\n";
        }
        if (!t->operations.empty()) {
            out << "| operation | argument | effect |\n|---|---|---|\n";
            for (const OperationInfo& op : t->operations)
                out << "| `" << op.name << "` | " << ArgKindName(op.arg) << " | "
                    << Cell(op.description) << " |\n";
            out << "\n";
        }
        if (!state.empty()) {
            out << "Run-time state (read by other components, not set in level data):\n\n";
            // No prototype is passed, so no defaults are shown for run-time state.
            FieldTable(out, state, nullptr);
        }
    }
    // Records held inside fields, then the files that are no scene, each with its parts.
    std::vector<const StructInfo*> values, files;
    // A struct counts as a value type when it has no file and no owning file struct.
    // "Project.layer" therefore goes to `files` if "Project" has a file, and to `values`
    // otherwise.
    for (const StructInfo* s : TypeRegistry::Get().structs())
        (s->file.empty() && !FileOf(*s) ? values : files).push_back(s);
    if (!values.empty()) out << "## Value types\n\nRecords held inside fields.\n\n";
    for (const StructInfo* s : values)
        StructSection(out, *s);
    if (!files.empty())
        out << "## File formats\n\nThe fields of the files a project holds besides its scenes, "
               "each file one\nobject; the records inside it follow it. Their schemas are in "
               "`schema/`.\n\n";
    // Parts are in `files` too, but the outer loop passes over them; they are written right after
    // their owner, wherever they were registered.
    for (const StructInfo* s : files)
        if (!s->file.empty()) {
            StructSection(out, *s);
            for (const StructInfo* part : files)
                if (FileOf(*part) == s) StructSection(out, *part);
        }
    std::string text = out.str();
    // Sections end in a blank line, so the text is cut back to a single final newline: "x\n\n\n"
    // becomes "x\n".
    while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
        text.pop_back();
    return text;
}

}  // namespace waymark
