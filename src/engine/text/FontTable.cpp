/*
 * Builds the fonts by name from the XML table, opening each face file at most once however many
 * rows share it. Fallback rows are read first, then font rows, and only then are the fallbacks
 * joined to the faces. `faces_` owns the faces, while fonts and fallback lists hold plain pointers
 * into it.
 */
#include "engine/text/FontTable.h"

#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr char kFolder[] = "fonts/";
constexpr char kTableFile[] = "fonts/fonts.xml";

std::unique_ptr<FontFace> openFace(const std::string& file, pugi::xml_node table) {
    std::string path = Files::find(kFolder + file);
    // The table's own folders are tried in document order, and only while the file has not been
    // found.
    for (auto folder = table.child("folder"); folder && path.empty(); folder = folder.next_sibling("folder")) {
        path = Files::find(std::string(folder.attribute("path").value()) + '/' + file);
    }
    auto face = FontFace::open(path);
    if (!face) {
        log("%s: cannot open the face %s", kTableFile, file.c_str());
    }
    return face;
}

}  // namespace

FontTable& FontTable::instance() {
    // Never destroyed: labels that outlive main() still point at their fonts.
    static auto* table = new FontTable;
    return *table;
}

FontTable::FontTable() {
    pugi::xml_document document;
    if (const auto result = document.load_file(Files::find(kTableFile).c_str()); !result) {
        log("%s: %s", kTableFile, result.description());
        // With no rows read, every lookup answers the initial default font, whose face is null.
        return;
    }
    const pugi::xml_node table = document.document_element();
    std::vector<FontFace*> fallbacks;
    for (const pugi::xml_node row : table.children("fallback")) {
        // A face that failed to open keeps its null entry, so later rows that name it neither
        // retry nor log again.
        const auto [face, isNew] = faces_.try_emplace(row.attribute("face").value());
        if (isNew) {
            face->second = openFace(face->first, table);
        }
        if (face->second) {
            fallbacks.push_back(face->second.get());
        }
    }
    for (const pugi::xml_node row : table.children("font")) {
        const auto [face, isNew] = faces_.try_emplace(row.attribute("face").value());
        if (isNew) {
            face->second = openFace(face->first, table);
        }
        // A later row of the same name replaces the earlier one. A missing size counts as 1, since
        // `lineHeightAt` divides by it.
        fonts_[row.attribute("name").value()] = {
            .face = face->second.get(),
            .size = row.attribute("size").as_float(1),
            .lineHeight = row.attribute("line").as_float(1),
            .outline = row.attribute("outline").as_float(),
            .shadow = row.attribute("shadow").as_float(),
        };
    }
    // Row order is search order. A fallback is itself among these faces, and `addFallback` ignores
    // a face offered to itself.
    for (const auto& [file, face] : faces_) {
        for (FontFace* fallback : fallbacks) {
            if (face) {
                face->addFallback(fallback);
            }
        }
    }
    // This comes last because it looks among the fonts just read. If the name is not there, `find`
    // returns `default_` itself, which stays as it was.
    default_ = find(table.attribute("default").value());
}

const Font& FontTable::find(std::string_view name) const {
    const auto found = fonts_.find(name);
    return found == fonts_.end() ? default_ : found->second;
}

}  // namespace engine
