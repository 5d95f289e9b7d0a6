#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/input/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A resource's icon and an amount, placed by its centre.
class ResCreator : public engine::Layer {
public:
    static ResCreator* create(cm::Resource resource, int64_t amount, engine::Color color);

    /// The small picture; a cross for a resource that has none.
    static std::string getTexureNameForResource(cm::Resource resource);
    /// Empty for a resource without a name.
    static std::string getLocNameForResource(cm::Resource resource);

    ResCreator(cm::Resource resource, int64_t amount, engine::Color color);

    void setIconVisible(bool visible);
    /// The badge keeps its size until `updateView`.
    void setFontName(const std::string& name);
    void updateView();

private:
    engine::Sprite* icon_;
    engine::Label* amount_;
};
