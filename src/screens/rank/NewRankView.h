#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "static.pb.h"

#include "ui/widget/window/ConfirmationPopup.h"

class CheckBox;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Congratulates the player on a new rank, with its title, picture and prizes, and a share option with a social
/// prize. Opening it and its button each confirm the rank to the server. For as long as it lives, it counts as the
/// open confirmation window, so nothing opens a second one.
class NewRankView : public ConfirmationPopup {
public:
    /// The prizes that are no social prize, by kind and type id, a later one of a kind replacing an earlier one;
    /// and the last social prize.
    struct Prizes {
        std::map<std::pair<cm::ObjectType, int64_t>, int32_t> lines;
        std::optional<go::SomePrise> social;
    };

    /// Framed, but without a parent.
    static NewRankView* Load();
    /// Whether the server-confirmed player has a rank to confirm, and nothing stands in the way of the popup.
    static bool isDue();
    static Prizes sortPrizes(const go::RankLevel& rank);
    /// The prize lines in rows no wider than `maxWidth`; a line that is wider by itself gets a row of its own.
    static std::vector<engine::Layer*> breakIntoRows(const Prizes& prizes, float maxWidth);

    void onEnter() override;
    void update(float seconds) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showRank(const go::RankLevel& rank);
    void showPrizes(const Prizes& prizes);
    void showSocialPrize(const std::optional<go::SomePrise>& prize);
    void onConfirmButtonPress();

    engine::Ref<engine::Label> newRankHead_;
    engine::Ref<engine::Label> congratLabel1_;
    engine::Ref<engine::Label> congratLabel2_;
    engine::Ref<engine::Button> confirmButton_;
    engine::Ref<engine::Node> rankIcoNode_;
    engine::Ref<engine::Layer> bgLayer_;
    engine::Ref<CheckBox> shareCheckBox_;
    engine::Ref<engine::Layer> prizeLayer_;
    engine::Ref<engine::Layer> shareLayer_;
    engine::Ref<engine::Label> prizeHead_;
};

void registerRank();
