#pragma once

#include "walker.pb.h"

#include "ui/widget/description/BaseDescriptionModel.h"

/// A row of a description table that shows a kind of walker in place of an icon.
class AnimationDescriptionModel : public BaseDescriptionModel {
public:
    explicit AnimationDescriptionModel(pb::walker::WalkerKeyType kind) : kind_(kind) {}

    std::optional<WalkerPreview> makeWalkerPreview() const override;

private:
    pb::walker::WalkerKeyType kind_;
};
