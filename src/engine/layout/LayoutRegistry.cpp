/*
 * Holds the process-wide table of loaders by class name, filled with the engine's own kinds, and
 * the default hooks for layouts, pictures and texts. The layout reader looks up each element's
 * name here, and the property getters go through the hooks, so replacing a hook affects later
 * reads at once.
 */
#include "engine/layout/LayoutRegistry.h"

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/control/ScrollView.h"
#include "engine/input/ColorLayer.h"
#include "engine/platform/Files.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/text/Label.h"

namespace engine {

LayoutRegistry& LayoutRegistry::instance() {
    // Never deleted, so it can still be used while static objects are being destroyed.
    static auto* registry = new LayoutRegistry;
    return *registry;
}

LayoutRegistry::LayoutRegistry() {
    add<Node>("Node");
    add<TintedNode>("TintedNode");
    addLayer<Layer>("Layer");
    addLayer<ColorLayer>("ColorLayer");
    addLayer<GradientLayer>("GradientLayer");
    add<Sprite>("Sprite");
    add<Label>("Label");
    add<SystemLabel>("SystemLabel");
    add<NineSlice>("NineSlice");
    addLayer<ScrollView>("ScrollView");
    addLayer<Menu>("Menu");
    add<PictureMenuItem>("PictureMenuItem");
    addLayer<Button>("Button");
    add<ParticleEmitter>("Particles");

    hooks_.source = [](const std::string& name) {
        auto bytes = Files::read(fileName(name));
        return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
    };
    hooks_.picture = [](const std::string& name) {
        // A registered frame comes first; only an unknown name is loaded as a loose picture.
        if (SpriteFrame* frame = SpriteFrame::find(name)) {
            return frame;
        }
        const Sprite* loose = Sprite::load(name);
        return loose ? loose->frame() : nullptr;
    };
    hooks_.text = [](const std::string& value) { return value; };
}

const LayoutRegistry::Loader* LayoutRegistry::find(std::string_view className) const {
    const auto found = loaders_.find(className);
    // The address points into the map and holds until that class name is removed.
    return found == loaders_.end() ? nullptr : &found->second;
}

std::string LayoutRegistry::fileName(const std::string& name) {
    return name.ends_with(".layout") ? name : name + ".layout";
}

}  // namespace engine
