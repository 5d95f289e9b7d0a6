/*
 * Turns an XML property list into a tree of values. load() parses the file with pugixml and hands
 * the root dictionary to Reader, which fills the tree by recursion; any fault discards the whole
 * tree.
 */
#include "engine/render/PropertyList.h"

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

struct PropertyList::Reader {
    static constexpr int kMaxDepth = 32;

    /// Gives what is wrong with the element, or null.
    static const char* read(pugi::xml_node element, PropertyList& value, int depth) {
        const std::string_view kind = element.name();
        if (kind != "dict") {
            // A truth value is an empty element whose name is the value; other kinds are taken by
            // their text, unchecked.
            value.text_ = kind == "true" || kind == "false" ? kind : element.text().get();
            return nullptr;
        }
        // Bounds the recursion, and with it the stack, however deep the file nests.
        if (depth > kMaxDepth) {
            return "dictionaries are nested too deeply";
        }
        // Steps over a key and its value together. A repeated key reads into the same entry, so a
        // later text replaces the earlier one.
        for (pugi::xml_node key = element.first_child(); key; key = key.next_sibling().next_sibling()) {
            if (std::string_view(key.name()) != "key" || !key.next_sibling()) {
                return "keys and values do not alternate";
            }
            if (const char* fault = read(key.next_sibling(), value.entries_[key.text().get()], depth + 1)) {
                return fault;
            }
        }
        return nullptr;
    }
};

std::optional<PropertyList> PropertyList::load(const std::string& file) {
    std::optional<std::string> bytes = Files::read(file);
    if (!bytes) {
        return std::nullopt;
    }
    pugi::xml_document document;
    // Parsing in place alters the buffer and leaves the document pointing into it, so `bytes` must
    // outlive `document`.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(bytes->data(), bytes->size());
    const pugi::xml_node root = document.child("plist").child("dict");
    PropertyList list;
    const char* fault = !parsed ? parsed.description() : !root ? "no root dictionary" : Reader::read(root, list, 0);
    if (fault) {
        log("%s: not a readable property list: %s", file.c_str(), fault);
        return std::nullopt;
    }
    return list;
}

const PropertyList& PropertyList::operator[](std::string_view key) const {
    // Has no entries itself, so chained lookups through a missing key end here too.
    static const PropertyList kAbsent;
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? entry->second : kAbsent;
}

}  // namespace engine
