#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

class Model;

namespace engine {
class Sprite;
}

class GeneralAvatarManagerObserver {
protected:
    ~GeneralAvatarManagerObserver() = default;
};

/// Turns a general into the name of the small portrait in an army's row.
class GeneralAvatarManager : public ViewManager,
                             public ObservableSubject<GeneralAvatarManagerObserver>,
                             public std::enable_shared_from_this<GeneralAvatarManager> {
public:
    GeneralAvatarManager(const std::shared_ptr<Model>& model, int64_t generalId)
        : model_(model), generalId_(generalId) {}

    /// The general's small icon with ".png" appended; ".png" for a general that static data lacks.
    void refresh() override;
    const std::string& getSpriteName() const { return spriteName_; }
    int64_t getGeneralId() const { return generalId_; }

private:
    std::shared_ptr<Model> model_;
    int64_t generalId_;
    std::string spriteName_;
};

/// The portrait of an army's general in the army's row. It never changes while bound.
class GeneralAvatar : public ManageableView<GeneralAvatarManager>,
                      public GeneralAvatarManagerObserver,
                      public engine::Layer,
                      public engine::LayoutOwner {
public:
    bool init() override { return true; }
    engine::Sprite* getPicture() const { return sprite_; }

protected:
    void processManagerAssignment() override;

private:
    void bind(engine::Binder& layout) override { layout.member("sprite", sprite_); }

    engine::Ref<engine::Sprite> sprite_;
};
