#pragma once

#include "static.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class UserDataView;

/// A row for one bought code: the goods, the code and its date, and either who used it or a copy button.
class ShopPromoCodesCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static ShopPromoCodesCell* load();

    void resetCode(const go::UserPromoCode& code);

    void onButtonCopyPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelCode_;
    engine::Ref<engine::Label> labelDate_;
    engine::Ref<UserDataView> userData_;
    engine::Ref<engine::Button> buttonCopy_;
};
