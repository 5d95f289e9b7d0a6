#include "screens/city/walker/AnimationDescriptionModel.h"

#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"

std::optional<BaseDescriptionModel::WalkerPreview> AnimationDescriptionModel::makeWalkerPreview() const {
    // Near the middle of the picture that the row puts the figure on.
    constexpr engine::Point kCell{6, -1};

    auto* model = engine::create<AnimationMovingModel>();
    model->init(kind_, kCell, kind_ == pb::walker::WKT_RANK ? AMT_STAND : AMT_WALK);
    AnimationMovingView* view = AnimationMovingView::create();
    view->setModel(model);
    view->update(0);
    return WalkerPreview{view, kind_, AnimationMovingCenter::current().checkMaxLevel(kind_)};
}
