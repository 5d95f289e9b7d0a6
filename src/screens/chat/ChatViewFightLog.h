#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// A one-line link in a chat message to the replay of a fight.
class ChatViewFightLog : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static ChatViewFightLog* LOAD();

    /// Whether a fight id may go into the replay's address: decimal digits only, as the server makes them.
    static bool isValidFightId(const std::string& fightId);

    void setFightData(const std::string& fightId, const std::string& side);
    void setFontPrefs(engine::Color color);

    const std::string& getFightId() const { return fightId_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onReButtonPress();

    engine::Label* labelLog_ = nullptr;
    engine::Button* reButton_ = nullptr;
    std::string fightId_;
    std::string side_;
};

/// A clan mate's request for army help in a chat message, with the button that sends the player's help.
class ChatViewHelp : public engine::Layer, public engine::LayoutOwner {
public:
    enum Status { kRequested = 0, kObtained = 1 };

    static ChatViewHelp* load();

    void setData(int64_t userId, int armyId, int status);

    engine::Button* getButton() const { return button_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails();
    void onButtonPress();

    engine::Label* label_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Sprite* spriteIcon_ = nullptr;
    int64_t userId_ = 0;
    int armyId_ = 0;
    int status_ = -1;
};
