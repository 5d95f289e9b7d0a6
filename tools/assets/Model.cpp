/*
 * Turns a model description into an SVG picture. drawModel takes its options from the term, then
 * wraps each row of the file in a ModelPart and hands it to the painter registered for its kind,
 * which draws on one shared canvas. Rows are painted in file order. A ModelPart picks the value
 * for its stage whenever a painter asks for one, and reports bad numbers with the place of its
 * term.
 */
#include "Model.h"

namespace assets {

// The initializer of z_ calls number(), which reads term_ and stage_, so the class must declare
// both of them before z_.
ModelPart::ModelPart(Term term, int stage, int frame, const Palette& palette)
    : term_(std::move(term)), stage_(stage), frame_(frame), palette_(palette), z_(number("z", 0)) {
    // The seed hashes the raw argument text, stage lists included, so it stays the same at every
    // stage; "12" gives 49 * 31 + 50 = 1569. Options do not change it.
    unsigned seed = 0;
    for (const std::string& argument : term_.arguments) {
        for (const char letter : argument) {
            seed = seed * 31 + letter;
        }
    }
    random_.seed(seed);
}

// For "2,2.5,3", stage 2 gives 2.5 and stage 5 gives 3, since reading stops at the end of the list
// and keeps the last value. Stage 0 gives an empty string.
std::string ModelPart::atStage(const std::string& values) const {
    std::istringstream list(values);
    std::string value;
    for (int stage = 1; stage <= stage_ && !list.eof(); ++stage) {
        std::getline(list, value, ',');
    }
    return value;
}

double ModelPart::parse(const std::string& value) const {
    const auto number = toNumber(value);
    return number ? *number : throw SourceError(term_.place, "'" + value + "' is not a number");
}

double ModelPart::operator[](size_t index) const {
    if (index >= term_.arguments.size()) {
        throw SourceError(term_.place, "'" + term_.kind + "' needs more numbers");
    }
    return parse(atStage(term_.arguments[index]));
}

std::string ModelPart::word(const std::string& key, const std::string& fallback) {
    return atStage(term_.take(key).value_or(fallback));
}

double ModelPart::number(const std::string& key, double fallback) {
    return parse(word(key, text(fallback)));
}

Color ModelPart::color(const std::string& key, const std::string& fallback) {
    return palette_.at(word(key, fallback), term_.place);
}

std::string drawModel(const fs::path& file, Term& term, Size size, const Palette& palette) {
    if (!fs::exists(file)) {
        throw SourceError(term.place, "there is no file " + file.string());
    }
    const int stage = static_cast<int>(term.takeNumber("stage", 1));
    const int frame = static_cast<int>(term.takeNumber("step", 0));
    const std::string wantedPart = term.take("part").value_or("");
    // The grid's origin lies at the bottom centre, unless the picture is placed elsewhere over the grid.
    const double zoom = term.takeNumber("zoom", 1);
    const double left = term.takeNumber("left", -size.width / 2.0);
    const double bottom = term.takeNumber("bottom", 0);

    PartPainters painters = architecturePainters();
    // merge() keeps an entry that is already there, so the earlier set wins if two sets share a
    // kind.
    painters.merge(landscapePainters());
    painters.merge(mapPainters());
    Isometric canvas;
    for (const Row& row : readRows(file)) {
        ModelPart part(Term::parse(row, 0).at(0), stage, frame, palette);
        const auto painter = painters.find(part.term().kind);
        if (painter == painters.end()) {
            throw SourceError(row.place, "unknown part '" + part.term().kind + "'");
        }
        const double from = part.number("from", 1);
        const double until = part.number("until", stage);
        const std::string name = part.word("part", "");
        // An empty wantedPart matches the rows without a name. finish() has to come after the
        // painter, which is what takes the options of its kind.
        if (stage >= from && stage <= until && (wantedPart == "all" || name == wantedPart)) {
            painter->second(canvas, part);
            part.term().finish();
        }
    }
    // SVG's y axis points down, so a bottom of 0 and a height of 200 show y from -200 to 0. The
    // view box stands outside the scaled group, so zoom leaves left and bottom as they are.
    return text("<svg xmlns='http://www.w3.org/2000/svg' viewBox='", left, ' ', -bottom - size.height, ' ', size.width,
                ' ', size.height, "'><g transform='scale(", zoom, ")'>", canvas.elements(), "</g></svg>");
}

}  // namespace assets
