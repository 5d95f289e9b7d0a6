#pragma once

#include <random>

#include "Isometric.h"
#include "Picture.h"

namespace assets {

/// Draws a description of `assets/models/` to SVG; docs/assets.md has the language. Takes the options `stage`, `part`,
/// `step`, `zoom`, `left` and `bottom` from the term.
std::string drawModel(const fs::path& file, Term& term, Size size, const Palette& palette);

/// One line of a model as it stands at one stage: any value may be a list such as "2,2.5,3", of which the stage's
/// counts.
class ModelPart {
public:
    ModelPart(Term term, int stage, int frame, const Palette& palette);

    /// The argument at `index`.
    double operator[](size_t index) const;
    /// The first two arguments and the option `z`.
    Vec origin() const { return {(*this)[0], (*this)[1], z_}; }

    std::string word(const std::string& key, const std::string& fallback);
    double number(const std::string& key, double fallback);
    Color color(const std::string& key, const std::string& fallback);
    /// From 0 up to 1 over the frames of an animation.
    double phase() const { return frame_ / 4.0; }
    /// From `low` up to `high`, and the same in every build.
    double random(double low = 0, double high = 1) { return low + (high - low) * (random_() / 4294967296.0); }

    Term& term() { return term_; }

private:
    std::string atStage(const std::string& values) const;
    double parse(const std::string& value) const;

    Term term_;
    int stage_;
    int frame_;
    const Palette& palette_;
    double z_;
    std::mt19937 random_;
};

/// What draws each kind of part.
using PartPainters = std::map<std::string, void (*)(Isometric&, ModelPart&)>;
PartPainters architecturePainters();
PartPainters landscapePainters();
PartPainters mapPainters();

}  // namespace assets
