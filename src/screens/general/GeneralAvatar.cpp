/*
 * Turns a general's static icon name into a sprite name and puts that frame on the bound portrait.
 */
#include "screens/general/GeneralAvatar.h"

#include "general.pb.h"

#include "engine/render/Sprite.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"

void GeneralAvatarManager::refresh() {
    const auto& description =
        Client::sharedInstance()->getModelsFacade()->getGeneralModel()->findStaticDataGeneral(generalId_);
    spriteName_ = description.small_icon_name() + ".png";
}

void GeneralAvatar::processManagerAssignment() {
    // A name without a frame leaves the sprite's former picture in place.
    if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(manager_->getSpriteName())) {
        sprite_->reset(frame);
    }
}
