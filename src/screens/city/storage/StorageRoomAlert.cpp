/*
 * Warns that gains will not fit into the city's storage and sorts out the player's answer. Both
 * forms of ask return false without an alert when everything fits, so the caller goes on by
 * itself. One form hands the tag to the caller's handler, which can pass it to
 * StorageRoomAlert::answer; the other keeps two callbacks in a PendingTake that handles the tag
 * itself. Both rely on the resource remembered by the last alert shown, so an answer has to be
 * read before another alert is asked.
 */
#include "screens/city/storage/StorageRoomAlert.h"

#include <algorithm>
#include <utility>

#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kRoomForText{40319966};
constexpr float kLineGap = 3;

/// What the last alert would upgrade, when the hall can still grow.
cm::Resource& storeToUpgrade() {
    // RES_UNKNOWN means that no upgrade was offered, and chosenOf then never returns Upgrade.
    static cm::Resource resource = cm::RES_UNKNOWN;
    return resource;
}

constexpr int kTakeTag = 1;

/// Holds the answer of a window-framework asker until the alert is answered or another one asked.
class PendingTake : public engine::Object {
public:
    PendingTake(std::shared_ptr<WeakFunction> take, std::shared_ptr<WeakFunction> stepAside)
        : take_(std::move(take)), stepAside_(std::move(stepAside)) {}

    void answer(int tag) {
        // Both functions move into locals first. A repeated answer then calls neither again, and
        // they stay alive even if the call asks a new alert that replaces this object in
        // pendingTake.
        const std::shared_ptr<WeakFunction> take = std::exchange(take_, nullptr);
        const std::shared_ptr<WeakFunction> stepAside = std::exchange(stepAside_, nullptr);
        switch (StorageRoomAlert::chosenOf(tag, kTakeTag)) {
        case StorageRoomAlert::Answer::Take:
            if (take) {
                (*take)();
            }
            break;
        case StorageRoomAlert::Answer::Upgrade:
            // The window closes first: closing the last window returns the city to its look, which would close the
            // shop that the upgrade opens.
            if (stepAside) {
                (*stepAside)();
            }
            StorageRoomAlert::leadToUpgrade();
            break;
        case StorageRoomAlert::Answer::Wait:
            break;
        }
    }

private:
    std::shared_ptr<WeakFunction> take_;
    std::shared_ptr<WeakFunction> stepAside_;
};

engine::Ref<PendingTake>& pendingTake() {
    // Holds the object after ask has returned; the next alert asked with callbacks takes its
    // place.
    static engine::Ref<PendingTake> pending;
    return pending;
}

bool canHallGrow(const City& city) {
    const Building* hall = city.getHall();
    const auto* steps = hall ? &hall->getBuildingType().levelsteps() : nullptr;
    // Takes the last step as the highest level: if that is 10, a hall at 9 can grow and one at 10
    // cannot. A city without a hall, or a hall type without steps, counts as unable to grow.
    return steps && !steps->empty() && hall->getLevel() < steps->rbegin()->level();
}

/// One line a resource, in the order of the resources.
engine::Node* roomLines(std::vector<StoreShare> shares) {
    // The shares came by value, so sorting leaves the caller's order alone.
    std::ranges::sort(shares, {}, &StoreShare::resource);
    auto* content = engine::create<engine::Node>();
    float height = 0;
    float width = 0;
    for (const StoreShare& share : shares) {
        ValueLineCreator* line = ValueLineCreator::createWithObjectType(cm::OT_RESOURCE, share.resource, share.stored,
                                                                        false, false, kBrownText, fonts::kBody);
        line->pushLabel(formatText(locString(kRoomForText), GraphicUtils::makeMoneyFormatString(share.stored),
                                   GraphicUtils::makeMoneyFormatString(share.listed)),
                        kBrownText);
        line->setFontColor(engine::kWhite);
        line->setPositionY(line->position().y + scaled(kLineGap) + height);
        content->addChild(line);
        height += scaled(kLineGap) + line->contentSize().height;
        width = std::max(width, line->contentSize().width);
    }
    content->setContentSize({width, height});
    return content;
}

}  // namespace

bool StorageRoomAlert::ask(const std::vector<ResourceAmount>& gains, AlertHandler answer, int takeTag) {
    const City* city = Client::sharedInstance()->getCurCity();
    // Having no city counts as having nothing short of room, so no alert appears. This also makes
    // the dereference below valid, since shares can be non-empty only with a city.
    const std::vector<StoreShare> shares = city ? shortOfRoom(*city, gains) : std::vector<StoreShare>{};
    if (shares.empty()) {
        return false;
    }
    const bool canGrow = canHallGrow(*city);
    // When several resources are short, the last one in the order shortOfRoom gave is the one to
    // upgrade. It is written on every alert, so that a choice from an earlier one does not linger.
    storeToUpgrade() = canGrow ? shares.back().resource : cm::RES_UNKNOWN;
    AlertBoxView::showAlertDefault(canGrow ? AlertPreset::StorageFull : AlertPreset::StorageFullAtLimit, answer,
                                   takeTag, 0, roomLines(shares));
    return true;
}

StorageRoomAlert::Answer StorageRoomAlert::answer(int tag, int takeTag) {
    const Answer chosen = chosenOf(tag, takeTag);
    // Only the upgrade is carried out here; for Take and Wait the caller acts on the returned
    // value.
    if (chosen == Answer::Upgrade) {
        leadToUpgrade();
    }
    return chosen;
}

StorageRoomAlert::Answer StorageRoomAlert::chosenOf(int tag, int takeTag) {
    if (tag == takeTag) {
        return Answer::Take;
    }
    // The take tag has been dealt with above, so what remains is closing, which means Wait, or
    // another button. That button means Upgrade only if the alert offered one; at the hall's limit
    // it means Wait too.
    return tag != AlertBox::kCloseTag && storeToUpgrade() != cm::RES_UNKNOWN ? Answer::Upgrade : Answer::Wait;
}

void StorageRoomAlert::leadToUpgrade() {
    // The resource is set before the switch, so it is already there when the upgrade state begins.
    LoadingView::setResourceToUpgrade(storeToUpgrade());
    LoadingView::switchState(loadingScreen::UPGRADE_STORAGE);
}

bool StorageRoomAlert::ask(const std::vector<ResourceAmount>& gains, std::shared_ptr<WeakFunction> take,
                           std::shared_ptr<WeakFunction> stepAside) {
    auto* pending = engine::create<PendingTake>(std::move(take), std::move(stepAside));
    // If no alert is needed, neither callback runs and an earlier pending answer stays in place.
    // The callbacks were moved into the new object, so a caller that still needs them must keep
    // its own copies.
    if (!ask(gains, {pending, &PendingTake::answer}, kTakeTag)) {
        return false;
    }
    pendingTake() = pending;
    return true;
}
