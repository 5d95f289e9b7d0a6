/*
 * Declares the tab in which a clan is founded: it gathers the player's entries in engine controls
 * and lends them out through plain getters. The layout fills the controls through bind, and
 * onLayoutLoaded is the hook for work that needs them filled. The price lives in goldCost_ and
 * diamondCost_, which costChanged sums anew, so a reader of the two cost getters gets the sum as
 * it last stood. Being a Router listener, the layer also takes message envelopes, in onGUpdate.
 */
#pragma once

#include <cstdint>

#include "engine/control/EditBox.h"
#include "engine/control/TextField.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class BaseDescriptionTable;
class ClanTabardCreator;
class stubEditBoxDelegate;

/// The founding of a clan, for a player without one: name, valor requirement, description, emblem and price. The
/// clan window reads it when the create button is pressed; the tab shows why a founding was refused.
class ClanCreateLayer : public Router::RouterListener, public engine::LayoutOwner, public engine::TextFieldDelegate {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    // ClanSearchLayer.cpp limits its search box to 17 as well, so a name of full length can be
    // typed there; change the two together.
    static constexpr int kMaxNameLength = 17;
    static constexpr int kMaxDescriptionLength = 255;

    static ClanCreateLayer* Load();

    // Only declared here, because releasing the Refs below can need the full types, and this
    // header just forward declares several of them.
    ~ClanCreateLayer() override;

    // The getters lend raw pointers out of Refs that this layer holds, so a caller must not count
    // on one after the layer is gone.
    engine::Button* getCreateButton() const { return createButton_; }
    ClanTabardCreator* getTabardCreator() const { return tabardCreator_; }
    engine::EditBox* getGuildNameInput() const { return nameInput_; }
    engine::EditBox* getRateInput() const { return rateInput_; }
    engine::TextField* getGuildDescriptionInput() const { return descriptionInput_; }
    int64_t getGoldCost() const { return goldCost_; }
    int64_t getDiamCost() const { return diamondCost_; }

    /// Sums and lays out the price again; the emblem editor calls it after each change.
    void costChanged();
    void onOpenKeyboardButtonPress();

    bool onTextFieldAttachWithIME(engine::TextField*) override { return false; }
    bool onTextFieldDetachWithIME(engine::TextField*) override { return false; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void checkRestriction();
    // The box is the return value, while the proxy is a non-const reference, so that the caller's
    // own Ref can be filled in the same call.
    engine::EditBox* createInput(engine::Layer* holder, engine::Ref<stubEditBoxDelegate>& proxy);
    void onGUpdate(const GameServer::rttiMsg& envelope);

    engine::Ref<engine::EditBox> nameInput_;
    engine::Ref<engine::EditBox> rateInput_;
    engine::Ref<engine::TextField> descriptionInput_;
    engine::Ref<stubEditBoxDelegate> nameProxy_;
    engine::Ref<stubEditBoxDelegate> rateProxy_;
    // Both start at zero, which the getters return until a price has been summed.
    int64_t goldCost_ = 0;
    int64_t diamondCost_ = 0;
    bool chestRowsAdded_ = false;

    engine::Ref<engine::Layer> createLayer_;
    engine::Ref<engine::Layer> restrictionLayer_;
    engine::Ref<engine::Label> restrictionLabel_;
    engine::Ref<BaseDescriptionTable> clanChestTable_;
    engine::Ref<engine::Layer> guildInputLayer_;
    engine::Ref<engine::Layer> rateInputLayer_;
    engine::Ref<engine::Layer> guildDescInputLayer_;
    engine::Ref<engine::Button> openKeyboardButton_;
    engine::Ref<engine::Button> createButton_;
    engine::Ref<engine::Label> clanCreateHeader_;
    engine::Ref<engine::Label> clanNameHead_;
    engine::Ref<engine::Label> clanMaxName_;
    engine::Ref<engine::Label> clanDescHead_;
    engine::Ref<engine::Label> clanMaxDesc_;
    engine::Ref<engine::Label> clanRateHead_;
    engine::Ref<engine::Label> clanMaxRate_;
    engine::Ref<engine::Label> clanCostHead_;
    engine::Ref<engine::Layer> priceLayer_;
    engine::Ref<engine::Label> costGold_;
    engine::Ref<engine::Label> costDiam_;
    engine::Ref<engine::Sprite> resIconGold_;
    engine::Ref<engine::Sprite> resIconDiam_;
    engine::Ref<engine::Label> errorLabel_;
    engine::Ref<engine::Layer> dirPictLayer_;
    engine::Ref<ClanTabardCreator> tabardCreator_;
};
