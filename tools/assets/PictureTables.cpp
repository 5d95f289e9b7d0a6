/*
 * Reads the picture tables and turns each name into a finished recipe. The rows of all files are
 * collected first and resolved afterwards, so a picture may refer to one defined later or in
 * another file. Resolving a name composes its layers, and layers that use other pictures resolve
 * those in turn. Each result is stored with its row, so later uses share it. Bad input ends in a
 * SourceError that carries its place in the tables.
 */
#include "PictureTables.h"

#include <algorithm>
#include <regex>
#include <utility>

#include <utf8cpp/utf8.h>

#include "Digest.h"
#include "Ground.h"
#include "Model.h"
#include "SvgTemplate.h"

namespace assets {
namespace {

constexpr int kLargestSide = 2040;
constexpr double kFramedGlyphScale = 0.66;
constexpr double kGlyphOutline = 1;

Size parseSize(const std::string& text, const Place& place) {
    const size_t cross = text.find('x');
    // Without an 'x' the whole text is the width and the height copies it, so "64" means 64 by 64.
    // Text that is not a number becomes 0 and fails the check below.
    const double width = toNumber(text.substr(0, cross)).value_or(0);
    const double height = cross == std::string::npos ? width : toNumber(text.substr(cross + 1)).value_or(0);
    if (!(std::min(width, height) >= 1 && std::max(width, height) <= kLargestSide)) {
        throw SourceError(place, "'" + text + "' is not a size such as 64 or 120x48");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

Glyph parseGlyph(const std::string& text, const Place& place) {
    constexpr char32_t kEmojiPresentation = 0xfe0f;
    std::u32string codes = utf8::utf8to32(utf8::replace_invalid(text));
    // Drops the presentation selector that may follow an emoji, so that the pair still counts as
    // one character.
    std::erase(codes, kEmojiPresentation);
    if (codes.size() != 1) {
        throw SourceError(place, "'" + text + "' is not a single character (joined emoji cannot be drawn)");
    }
    return {codes.front()};
}

/// Turns a row named like `flag_{01..12}` into one row per number, with `$n` standing for that number.
std::vector<Row> expandRange(const Row& row) {
    static const std::regex kRange(R"((.*)\{(\d{1,4})\.\.(\d{1,4})\}(.*))");
    static const std::regex kNumber(R"(\$n)");
    std::smatch match;
    if (row.words[0].find('{') == std::string::npos || !std::regex_match(row.words[0], match, kRange)) {
        return {row};
    }
    std::vector<Row> rows;
    // A name with {01..03} gives three rows; a range that runs backwards gives none.
    for (int n = std::stoi(match[2]); n <= std::stoi(match[3]); ++n) {
        std::string number = std::to_string(n);
        Row& numbered = rows.emplace_back(row);
        for (std::string& word : numbered.words) {
            word = std::regex_replace(word, kNumber, number);
        }
        // Pads the name to the width of the range's first number, so {01..12} yields 01 and later
        // 12. The other words received the number without padding.
        number.insert(0, std::max<long>(0, match.length(2) - std::ssize(number)), '0');
        numbered.words[0] = match.str(1) + number + match.str(4);
    }
    return rows;
}

// Covers the size and each layer's art and settings, but not the place in the tables. A new Layer
// field that affects the pixels must be added here, or recipes that differ only in it would get
// the same digest.
uint64_t digestOf(const Picture& picture) {
    Digest digest;
    digest.add(picture.size.width, picture.size.height);
    for (const Layer& layer : picture.layers) {
        if (const auto* svg = std::get_if<Svg>(&layer.art)) {
            digest.add(svg->text);
        } else if (const auto* glyph = std::get_if<Glyph>(&layer.art)) {
            digest.add(glyph->code);
        } else {
            digest.add(std::get<std::shared_ptr<const Picture>>(layer.art)->digest);
        }
        digest.add(layer.x, layer.y, layer.scale, layer.rotate, layer.flip, layer.opacity, layer.saturation,
                   layer.outline, layer.tint ? layer.tint->hex() : "");
    }
    return digest.value();
}

class Reader {
public:
    explicit Reader(const fs::path& sources) : sources_(sources), palette_(sources / "palette.txt") {}

    std::vector<NamedPicture> read() {
        for (const fs::path& file : listFiles(sources_ / "pictures", ".txt")) {
            readTable(file);
        }
        std::vector<NamedPicture> pictures;
        // Follows the order of first definition, which the map, sorted by name, does not keep.
        for (const std::string& name : order_) {
            const Entry& entry = entries_.at(name);
            pictures.push_back({name + ".png", entry.atlas, entry.row.place, resolve(name, entry.row.place)});
        }
        return pictures;
    }

private:
    struct Entry {
        Row row;
        std::string atlas;
        std::shared_ptr<const Picture> picture = nullptr;
        // Set when work on the entry begins. Together with an empty picture it means that the
        // entry is still being resolved.
        bool started = false;
    };

    void readTable(const fs::path& file) {
        // Applies until an @ row changes it, and starts afresh with each file.
        std::string atlas = "interface";
        for (const Row& row : readRows(file)) {
            if (row.words[0] == "@atlas" && row.words.size() == 2) {
                atlas = row.words[1];
            } else if (row.words[0] == "@loose") {
                atlas.clear();
            } else {
                for (const Row& single : expandRange(row)) {
                    add(single, atlas);
                }
            }
        }
    }

    void add(const Row& row, const std::string& atlas) {
        const std::string& name = row.words[0];
        // Ranges are expanded before this check, so a brace left in a name means that the range
        // was malformed. A malformed @atlas row also ends here because of its '@'.
        if (row.words.size() < 3 || name.ends_with(".png") || name.find_first_of("@{}<>&/") != std::string::npos) {
            throw SourceError(row.place, "expected 'name size layer' or 'name = other', the name without \".png\"");
        }
        const auto [entry, added] = entries_.emplace(name, Entry{row, atlas});
        if (added) {
            // A repeated row with the same words is accepted and ignored, so the atlas of the
            // first one stays.
            order_.push_back(name);
        } else if (entry->second.row.words != row.words) {
            throw SourceError(row.place, "'" + name + "' is already defined at " + entry->second.row.place.str());
        }
    }

    std::shared_ptr<const Picture> resolve(const std::string& name, const Place& user) {
        const auto found = entries_.find(name);
        if (found == entries_.end()) {
            throw SourceError(user, "there is no picture '" + name + "'");
        }
        Entry& entry = found->second;
        if (!entry.picture) {
            // Finding the mark already set while there is no picture means a circle. With a = b
            // and b = a, resolving a starts b, which asks for a again and fails here.
            if (std::exchange(entry.started, true)) {
                throw SourceError(user, "'" + name + "' is made from itself");
            }
            const Row& row = entry.row;
            const bool alias = row.words[1] == "=" && row.words.size() == 3;
            entry.picture = alias ? resolve(row.words[2], row.place) : compose(row);
        }
        return entry.picture;
    }

    std::shared_ptr<const Picture> compose(const Row& row) {
        auto picture = std::make_shared<Picture>();
        picture->place = row.place;
        picture->size = parseSize(row.words[1], row.place);
        for (Term& term : Term::parse(row, 2)) {
            addLayers(term, *picture);
        }
        // Must follow the layers, since it is computed from them; pictures that nest this one
        // build on it.
        picture->digest = digestOf(*picture);
        return picture;
    }

    void addLayers(Term& term, Picture& picture) {
        const auto frame = term.take("frame");
        const auto badge = term.take("badge");

        Layer layer;
        layer.x = term.takeNumber("x", 0);
        layer.y = term.takeNumber("y", 0);
        // A framed layer shrinks by default to leave the frame visible, which is why the frame is
        // taken before the scale.
        layer.scale = term.takeNumber("scale", frame ? kFramedGlyphScale : 1);
        layer.rotate = term.takeNumber("rotate", 0);
        layer.flip = term.takeNumber("flip", 0) != 0;
        layer.opacity = term.takeNumber("opacity", 1);
        layer.saturation = term.takeNumber("saturation", 1);
        layer.outline = term.takeNumber("outline", term.kind == "glyph" ? kGlyphOutline : 0);
        if (const auto tint = term.take("tint")) {
            layer.tint = palette_.at(*tint, term.place);
        }
        if (layer.scale <= 0) {
            throw SourceError(term.place, "'scale' must be above 0");
        }
        layer.art = makeArt(term, picture.size);
        // Comes after makeArt, which still reads the term's remaining options.
        term.finish();

        // Layers are painted in list order, so the frame goes below the art and the badge on top.
        if (frame) {
            picture.layers.emplace_back().art = resolve(*frame, term.place);
        }
        picture.layers.push_back(std::move(layer));
        if (badge) {
            picture.layers.push_back(badgeLayer(*badge, term.place));
        }
    }

    /// The source kinds. A generator is one more branch: it reads its arguments and options and returns an Svg.
    Art makeArt(Term& term, Size size) {
        if (term.kind == "svg") {
            return Svg{svgTemplate(term).expand(term.takeRest(), size.width, size.height, palette_, term.place)};
        }
        if (term.kind == "model") {
            return Svg{drawModel(sources_ / "models" / (term.onlyArgument() + ".txt"), term, size, palette_)};
        }
        if (term.kind == "ground") {
            return Svg{drawGround(term, size)};
        }
        if (term.kind == "glyph") {
            return parseGlyph(term.onlyArgument(), term.place);
        }
        if (term.kind == "picture") {
            return resolve(term.onlyArgument(), term.place);
        }
        throw SourceError(term.place, "unknown source kind '" + term.kind + "'");
    }

    Layer badgeLayer(const std::string& source, const Place& place) {
        Layer layer;
        // Puts the badge in the lower right corner. On a side of 100 its centre is at 76 across
        // and 75 down, and with a width of 48 it just reaches the right edge.
        layer.x = 0.26;
        layer.y = -0.25;
        layer.scale = 0.48;
        // A first byte below 0x80 is plain ASCII and starts a picture name; anything else starts a
        // longer UTF-8 character and is read as an emoji. The cast matters where char is signed.
        if (static_cast<unsigned char>(source[0]) < 0x80) {
            layer.art = resolve(source, place);
        } else {
            layer.art = parseGlyph(source, place);
            layer.outline = kGlyphOutline;
        }
        return layer;
    }

    const SvgTemplate& svgTemplate(const Term& term) {
        const fs::path file = sources_ / "svg" / (term.onlyArgument() + ".svg");
        // The disk is checked only for templates that are not loaded yet. References into the map
        // stay valid as more templates are added.
        if (!templates_.contains(file) && !fs::exists(file)) {
            throw SourceError(term.place, "there is no file " + file.string());
        }
        return templates_.try_emplace(file, file).first->second;
    }

    fs::path sources_;
    Palette palette_;
    std::map<fs::path, SvgTemplate> templates_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
};

}  // namespace

std::vector<NamedPicture> readPictureTables(const fs::path& sources) {
    return Reader(sources).read();
}

}  // namespace assets
