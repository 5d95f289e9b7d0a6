/*
 * Shows one inventory item in a framed window, with its price, its requirement, its description
 * and the buttons to sell and use it. Load builds the window, and setModel fills it: the first
 * load also arranges the layout and picks the handler of the use button by the item's command,
 * while later loads replace just the item's cell. The view listens to the inventory for its whole
 * life, to reload when its item changes. A press either sends a command at once or hands the item
 * to another view or an alert.
 */
#include "screens/inventory/InventoryInfoView.h"

#include <set>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/BufInfoView.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/inventory/InventorySellView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The alert's own blocker lies at kAlertTouchPriority, so its cells take the priority of its buttons.
constexpr int kBuffTouchPriority = kFirstTouchPriority;
// Tells the confirming answer from the alert's other answers, which teleportAtRandom ignores.
constexpr int kTeleportTag = 1;
constexpr float kBuffRowHeight = 25;
constexpr float kBuffGap = 3;
constexpr float kTextGap = 7;
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kTextColor{93, 53, 0};

// Moves the node sideways only and keeps its height. The node must already have a parent.
void centreInParent(engine::Node& node) {
    node.setPosition({node.parent()->contentSize().width / 2, node.position().y});
}

/// Goes by the inventory as it is when the player answers: the window that asked has closed by then.
void teleportAtRandom(int tag, engine::Object*) {
    if (tag != kTeleportTag) {
        return;
    }
    // The first item with the command is taken. If none is held by the time of the answer, the
    // command goes out with -1 as the item.
    int itemId = -1;
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getCommandId() == go::ICI_TELEPORT_RANDOM) {
            itemId = id;
            break;
        }
    }
    gameCommand::RandomTeleport::create(Client::sharedInstance()->getCurCityID(), itemId)->execute(false);
}

/// The active buffs that share a group with the buff type, by id, without the debuffs.
std::vector<mclient::BufModel*> conflictingBuffs(int64_t buffTypeId) {
    // Keyed by id, so a buff that shares two groups with the type is listed once: the second
    // emplace of the same id changes nothing. The map also gives the list its order.
    std::map<int64_t, mclient::BufModel*> conflicts;
    const StaticData& data = StaticData::current();
    const auto groups = data.getGroupLinksByObject().find({cm::OT_BUF, buffTypeId});
    // A type that belongs to no group conflicts with nothing, and the result is empty.
    if (groups != data.getGroupLinksByObject().end()) {
        const auto active = Client::sharedInstance()->getBufs()->getActiveBufs();
        for (const int64_t group : groups->second) {
            const auto members = data.getGroupLinks().find(group);
            // A group without members yields an empty map, so the loop body is skipped. The
            // conditional makes a temporary copy, which the range-for keeps alive until the loop
            // ends.
            for (const auto& [type, spec] :
                 members == data.getGroupLinks().end() ? decltype(members->second){} : members->second) {
                for (const auto& buff : active) {
                    if (buff->getId() == spec && !buff->isDebuf()) {
                        conflicts.emplace(buff->getId(), buff.get());
                    }
                }
            }
        }
    }
    std::vector<mclient::BufModel*> list;
    for (const auto& [id, buff] : conflicts) {
        list.push_back(buff);
    }
    return list;
}

}  // namespace

InventoryInfoView* InventoryInfoView::Load() {
    auto* view = loadLayout<InventoryInfoView>("InventoryInfoView");
    // A layout that fails to load gives null before any window is made, so the scene is left as it
    // was.
    if (!view) {
        return nullptr;
    }
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kTouchPriority);
    view->window_ = window;
    window->getCloseButton()->addHandler(view, &InventoryInfoView::close);
    const engine::Size visible = engine::Director::instance().visibleSize();
    // The window is lowered by half the content: a visible height of 640 and a content height of
    // 400 give a y of 120. The height used is that of the bare layout, as no model has been set
    // yet.
    window->setPosition({visible.width / 2, visible.height / 2 - view->contentSize().height / 2});
    engine::Director::instance().runningScene()->addChild(window);
    return view;
}

InventoryInfoView::InventoryInfoView() {
    // Listening starts before a model is set, so the inventory can call while model_ is still
    // null. The listener methods test it for that reason.
    Client::sharedInstance()->getInventory()->addListener(this);
}

InventoryInfoView::~InventoryInfoView() {
    // The inventory holds a plain pointer to this view, which must not outlive it.
    Client::sharedInstance()->getInventory()->removeListener(this);
    // TODO(map): close the coordinate input's framed window while it is still open.
}

void InventoryInfoView::bind(engine::Binder& layout) {
    layout.member("labelName", labelName_);
    layout.member("labelPriceHead", labelPriceHead_);
    layout.member("nodePrice", nodePrice_);
    layout.member("layerItem", layerItem_);
    layout.member("layerText", layerText_);
    layout.member("layerDescritpion", layerDescritpion_);
    layout.member("scaleSpriteBack", scaleSpriteBack_);
    layout.member("layerRequired", layerRequired_);
    layout.member("labelRequired", labelRequired_);
    layout.member("layerError", layerError_);
    layout.member("labelError", labelError_);
    layout.member("layerButtons", layerButtons_);
    layout.member("buttonSell", buttonSell_);
    layout.member("buttonUse", buttonUse_);
    // The layout wires the sell button alone. The use button gets its handler in initItem, where
    // the item's command is known.
    layout.selector("onButtonSellPress", &InventoryInfoView::onButtonSellPress);
}

void InventoryInfoView::onLayoutLoaded() {
    labelPriceHead_->setText(locString(kPriceHead));
    for (engine::Button* button : {buttonSell_.get(), buttonUse_.get()}) {
        button->setTitleFont(fonts::kLargeShadow);
        button->setTouchPriority(kTouchPriority);
    }
    buttonSell_->setTitle(locString(kSellText));
    // Both rows start hidden and are shown as the item needs them. Their visibility is also read
    // later, when the cross is placed and the description is measured.
    layerRequired_->setVisible(false);
    layerError_->setVisible(false);
    labelError_->setWrapWidth(layerError_->contentSize().width);
    labelRequired_->setText(locString(kRequiredText));
}

void InventoryInfoView::setModel(InventoryModel* model) {
    model_ = model;
    loadDetails();
}

void InventoryInfoView::loadDetails() {
    if (!model_) {
        LOG_ERROR("[InventoryInfoView] loadDetails() error - model is null");
        return;
    }
    // Each load builds a new cell, so the old one has to go first or the two would lie on top of
    // each other.
    layerItem_->removeAllChildren();
    InventoryCell* cell = InventoryCell::Load();
    cell->setModel(model_, false);
    cell->setIgnoresAnchor(false);
    cell->setAnchor({0.5f, 0.5f});
    cell->setPosition({layerItem_->contentSize().width / 2, layerItem_->contentSize().height / 2});
    layerItem_->addChild(cell);
    // The exchange lets initItem run on the first load alone. It adds handlers and child nodes,
    // shifts the text and enlarges the window, and a second run would do all of that twice.
    if (std::exchange(firstLoad_, false)) {
        initItem();
    }
}

void InventoryInfoView::initItem() {
    if (model_->isCanSell()) {
        ResCreator* price = ResCreator::create(model_->getSellResouce(), model_->getSellPrice(), kWhite);
        nodePrice_->addChild(price);
    } else {
        // An item that cannot be sold loses its price and its sell button, and the use button
        // takes the middle.
        labelPriceHead_->setVisible(false);
        nodePrice_->parent()->setVisible(false);
        buttonSell_->setVisible(false);
        centreInParent(*buttonUse_);
    }

    // The mirror case: without a use, the sell button is centred instead. An item with neither use
    // nor price ends with both buttons hidden.
    if (!model_->isCanUseInInventory()) {
        buttonUse_->setVisible(false);
        buttonSell_->setPosition({buttonUse_->parent()->contentSize().width / 2, buttonSell_->position().y});
    } else {
        buttonUse_->setTitle(model_->getCmdName());
        const bool met = model_->isCanUseByRequirements();
        // Set by the commands whose description has to make room for a row above it.
        bool movesText = false;
        switch (model_->getCommandId()) {
        // With 3 pieces held of 5 needed the row ends in "3/5" and gets a cross. The button stays
        // enabled even so, unlike for an item that needs a key.
        case go::ICI_MANUFACTURE:
            buttonUse_->addHandler(this, &InventoryInfoView::onCraft);
            layerRequired_->setVisible(true);
            labelRequired_->setText(locString(kRequiredText) + stringFormat("%i/%lli", model_->getCount(),
                                                                            static_cast<long long>(model_->getIntByKey(
                                                                                go::ICK_REQUIRED_ITEMS_COUNT))));
            layOutRequirement(met);
            movesText = true;
            break;
        case go::ICI_OPEN:
            buttonUse_->addHandler(this, &InventoryInfoView::onUse);
            // A key of 0 means that nothing else is needed, so the row stays hidden and the button
            // is left as it is.
            if (const int64_t key = model_->getIntByKey(go::ICK_REQUIRED_ITEM); key != 0) {
                buttonUse_->setEnabled(met);
                layerRequired_->setVisible(true);
                auto* line = ValueLineCreator::createWithObjectType(cm::OT_ITEM, key, 1, true, true, kTextColor);
                line->setIgnoresAnchor(false);
                line->setAnchor({0, 0.5f});
                line->setPosition({labelRequired_->contentSize().width, layerRequired_->contentSize().height / 2});
                layerRequired_->addChild(line);
                // Comes after the line is added, because the row is measured from its children.
                layOutRequirement(met);
                movesText = true;
            }
            break;
        case go::ICI_CAVE_ADD_COMPANY:
        case go::ICI_CAVE_COMPANY_RESET:
        case go::ICI_DEFENCE_ARMY_PROLONG:
            buttonUse_->addHandler(this, &InventoryInfoView::onUse);
            // The reason appears in the error row, and only when the requirement is not met. The
            // requirement row stays hidden here, so layOutRequirement sets its width but draws no
            // cross.
            if (!met) {
                buttonUse_->setEnabled(false);
                labelError_->setText(
                    locString(model_->getCommandId() == go::ICI_DEFENCE_ARMY_PROLONG ? kNoDefenceText : kNoCaveText));
                layerError_->setVisible(true);
                layOutRequirement(met);
                movesText = true;
            }
            break;
        case go::ICI_TELEPORT:
            buttonUse_->addHandler(this, &InventoryInfoView::onTeleport);
            buttonUse_->setEnabled(true);
            movesText = true;
            break;
        case go::ICI_TELEPORT_RANDOM:
            buttonUse_->addHandler(this, &InventoryInfoView::onRandomTeleport);
            buttonUse_->setEnabled(true);
            movesText = true;
            break;
        // A buff can displace an active one, so its handler looks for conflicts before the item is
        // used.
        case go::ICI_USE_BUF:
            buttonUse_->addHandler(this, &InventoryInfoView::onBuff);
            break;
        default:
            buttonUse_->addHandler(this, &InventoryInfoView::onUse);
            break;
        }
        if (movesText) {
            // A smaller y is lower on the screen, so the text drops by the height of the
            // requirement row and a gap: from 100 with a row of 20 and a scaled gap of 7 to 73.
            // The row's height counts even when the error row is the one shown.
            layerText_->setPosition(
                {layerText_->position().x,
                 layerText_->position().y - layerRequired_->contentSize().height - scaled(kTextGap)});
        }
    }
    // Must follow the switch, since the description grows by an extra gap when one of the rows is
    // visible.
    renderDescription();
    if (const engine::Ref<AdvancedWindow> window = window_.get()) {
        // Comes after renderDescription, which may have enlarged the content that the window
        // frames.
        window->updateWindow();
    }
    labelName_->setText(model_->getName());
}

void InventoryInfoView::layOutRequirement(bool met) {
    // The row becomes as wide as its rightmost visible child. With a label ending at 80 and a line
    // ending at 130 the width is 130, and a cross 20 wide is centred at 140, just past the row's
    // end.
    float right = 0;
    for (const auto& child : layerRequired_->children()) {
        if (child->isVisible()) {
            right = std::max(right, child->boundingBox().maxX());
        }
    }
    layerRequired_->setContentSize({right, layerRequired_->contentSize().height});
    if (!met && layerRequired_->isVisible()) {
        engine::Sprite* cross = ContentManager::current().sprite("cross.png");
        cross->setPosition({right + cross->contentSize().width / 2, layerRequired_->contentSize().height / 2});
        layerRequired_->addChild(cross);
    }
}

void InventoryInfoView::renderDescription() {
    const engine::Size box = layerText_->contentSize();
    engine::Layer* text = TaggedText::renderMessage(model_->getDescription(), "", {box.width, 0}, kTextColor,
                                                    "Tahoma36Bold.fnt", true, true, true);
    // A text of 180 in a box of 120 grows the window by 60, or by 67 with a visible row and a
    // scaled gap of 7. The gap can tip the balance: a text of 116 alone fits, but with the row it
    // grows the window by 3.
    float growth = text->contentSize().height - box.height;
    if (layerRequired_->isVisible() || layerError_->isVisible()) {
        growth += scaled(kTextGap);
    }
    // A shorter text leaves the sizes alone; the window does not shrink to fit it.
    if (growth > 0) {
        const engine::Size back = scaleSpriteBack_->preferredSize();
        scaleSpriteBack_->setPreferredSize({back.width, back.height + growth});
        setContentSize({contentSize().width, contentSize().height + growth});
        // The view has grown by the same amount, so moving the description up keeps its distance
        // from the top edge.
        layerDescritpion_->setPosition({layerDescritpion_->position().x, layerDescritpion_->position().y + growth});
    }
    text->setIgnoresAnchor(false);
    // Pinned by its top left corner to the top of the box, so that a long text runs over at the
    // bottom, into the space just gained.
    text->setAnchor({0, 1});
    text->setPosition({0, box.height});
    layerText_->addChild(text);
}

void InventoryInfoView::close() {
    // The local reference keeps the window alive until the removal is done. The methods here that
    // call close do so as their last step, because the view may go with its window.
    if (const engine::Ref<AdvancedWindow> window = window_.get()) {
        window->removeFromParent();
    }
}

void InventoryInfoView::onAddItem(InventoryModel* item) {
    // Matched by id and not by pointer, so news of other items does not reload the view.
    if (model_ && item->getId() == model_->getId()) {
        loadDetails();
    }
}

void InventoryInfoView::onChangeItem(InventoryModel* item) {
    onAddItem(item);
}

void InventoryInfoView::onRemoveItem(InventoryModel* item) {
    if (model_ && item->getId() == model_->getId()) {
        // The buttons are disabled before closing, so no press can sell or use an item that is
        // gone.
        buttonUse_->setEnabled(false);
        buttonSell_->setEnabled(false);
    }
    close();
}

void InventoryInfoView::onButtonSellPress() {
    // The sell view gets the model before this window closes, while model_ is certain to be there.
    InventorySellView::Load()->setModel(model_);
    close();
}

void InventoryInfoView::onUse() {
    // Uses a single piece and leaves the window open. What is left of the item comes back through
    // the inventory's listener calls.
    gameCommand::ItemsUse::create({model_->getId()}, cm::OT_UNDEFINED, model_->getCommandId(), 0, 0, 0, -1)
        ->execute(false);
}

void InventoryInfoView::onCraft() {
    InventoryCraftView::Load()->setModel(model_);
    close();
}

void InventoryInfoView::onBuff() {
    const std::vector<mclient::BufModel*> conflicts = conflictingBuffs(model_->getIntByKey(go::ICK_BUF));
    // With no buff to displace there is nothing to ask, and the item is used at once.
    if (conflicts.empty()) {
        onUse();
        return;
    }
    auto* row = engine::create<engine::Layer>();
    row->setIgnoresAnchor(false);
    row->setAnchor({0.5f, 0.5f});
    // The row starts with no width and grows with each cell, so that the alert receives it at its
    // final size.
    row->setContentSize({0, scaled(kBuffRowHeight)});
    for (size_t index = 0; index < conflicts.size(); ++index) {
        BufCell* cell = BufCell::Load();
        cell->setModel(conflicts[index]);
        cell->getButtonCell()->setTouchPriority(kBuffTouchPriority);
        const float width = cell->contentSize().width;
        // The gap is added once, at the left, and the cells then touch: cells 40 wide with a
        // scaled gap of 3 are centred at 23 and 63, and the row ends at 83.
        cell->setPosition(
            {static_cast<float>(index) * width + width / 2 + scaled(kBuffGap), row->contentSize().height / 2});
        row->addChild(cell);
        row->setContentSize({cell->position().x + width / 2, row->contentSize().height});
    }
    // The item is not used here. The command waits for onBuffAnswer to receive kConfirmTag.
    AlertBoxView::showAlertDefault(AlertPreset::ReplaceBuff, {this, &InventoryInfoView::onBuffAnswer}, kConfirmTag, 0,
                                   row);
}

void InventoryInfoView::onBuffAnswer(int tag, engine::Object*) {
    // Any other tag leaves the active buffs and the item as they are.
    if (tag == kConfirmTag && model_) {
        onUse();
    }
}

void InventoryInfoView::onTeleport() {
    // TODO(map): open CoordInputView::LOAD() in teleport mode (setShowTeleport(true)) in a framed window at touch
    // priority 0x80000064 (its close button at 0x8000003b) centred on this view; its closing calls a handler that
    // removes that frame and, when the input itself closed it after taking coordinates, closes this window too.
}

void InventoryInfoView::onRandomTeleport() {
    // With armies out the player is only told so, and that alert has no handler. Otherwise the
    // command waits for an answer with kTeleportTag. In both cases this window closes without
    // waiting, which is why the handler is a free function and not a method of the view.
    if (!Client::sharedInstance()->getCurCity()->getArmyAttack().empty()) {
        AlertBoxView::showAlertDefault(AlertPreset::TeleportArmiesAway);
    } else {
        AlertBoxView::showAlertDefault(AlertPreset::TeleportWithItem, std::function(teleportAtRandom), kTeleportTag);
    }
    close();
}
