/*
 * Runs the form for founding a clan: it builds the input fields, shows the price and reports a
 * refused request. onLayoutLoaded() sets everything up once the layout's members are bound, and
 * checkRestriction() may then put a notice with the chest rows in the place of the form. The price
 * joins a base amount from the static data with what the tabard creator asks, and costChanged()
 * must run again whenever that changes. Replies arrive through the Router, with which the form is
 * registered from loading until its destruction.
 */
#include "screens/clan/ClanCreateLayer.h"

#include "constants.pb.h"
#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "screens/city/HudClearance.h"
#include "screens/clan/ClanTabardCreator.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/stubEditBoxDelegate.h"

namespace {

/// Between the price and the description, where nothing of the form stands, in the layout's units.
constexpr float kGrowthHeight = 100;

// Both the building sought in the city and the key under which its restriction is looked up.
constexpr int64_t kClanHouse = 1581857;
constexpr int kKeyboardPriority = kFirstTouchPriority + 79;
constexpr int kControlPriority = kFirstTouchPriority + 89;
constexpr float kCaptionWidth = 70;
constexpr float kDescriptionShare = 0.95f;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr engine::Color kShortColor{255, 0, 0};

constexpr TextId kCreateText{672276};
constexpr TextId kHeaderText{1352355};
constexpr TextId kNameText{1352358};
constexpr TextId kLimitText{1352361};
constexpr TextId kDescriptionText{1352364};
constexpr TextId kCostText{1352367};
constexpr TextId kRateText{20073014};
constexpr TextId kRateHintText{20073017};
constexpr TextId kRefusedText{1581845};
constexpr TextId kTakenText{1581842};

// One row of the table that is shown with the restriction notice.
struct ChestRow {
    TextId header;
    TextId message;
    const char* icon;
};
constexpr ChestRow kChestRows[] = {
    {40333784, 40333787, "icon_clan_chests.png"},
    {40333778, 40333781, "icon_clan_chest_rune.png"},
};

// Needs a current city, as the result is a reference.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

ClanCreateLayer* ClanCreateLayer::Load() {
    return loadLayout<ClanCreateLayer>("ClanCreateLayer");
}

// The Router must forget the form before it goes, or it would go on calling a destroyed listener.
// The proxies exist only after createInput() has run, hence the test for null.
ClanCreateLayer::~ClanCreateLayer() {
    Router::sharedInstance()->removeListener(this);
    for (const auto& proxy : {nameProxy_, rateProxy_}) {
        if (proxy) {
            proxy->safeDelete();
        }
    }
}

// The strings are the names used in the layout, and a renamed element has to be renamed here too.
// onLayoutLoaded() uses these members without testing them.
void ClanCreateLayer::bind(engine::Binder& layout) {
    layout.member("createLayer", createLayer_);
    layout.member("restrictionLayer", restrictionLayer_);
    layout.member("restrictionLabel", restrictionLabel_);
    layout.member("clanChestTable", clanChestTable_);
    layout.member("guildInputLayer", guildInputLayer_);
    layout.member("rateInputLayer", rateInputLayer_);
    layout.member("guildDescInputLayer", guildDescInputLayer_);
    layout.member("openKeyboardButton", openKeyboardButton_);
    layout.member("createButton", createButton_);
    layout.member("clanCreateHeader", clanCreateHeader_);
    layout.member("clanNameHead", clanNameHead_);
    layout.member("clanMaxName", clanMaxName_);
    layout.member("clanDescHead", clanDescHead_);
    layout.member("clanMaxDesc", clanMaxDesc_);
    layout.member("clanRateHead", clanRateHead_);
    layout.member("clanMaxRate", clanMaxRate_);
    layout.member("clanCostHead", clanCostHead_);
    layout.member("priceLayer", priceLayer_);
    layout.member("costGold", costGold_);
    layout.member("costDiam", costDiam_);
    layout.member("resIconGold", resIconGold_);
    layout.member("resIconDiam", resIconDiam_);
    layout.member("errorLabel", errorLabel_);
    layout.member("dirPictLayer", dirPictLayer_);
    layout.member("tabardCreator", tabardCreator_);
    layout.selector("onOpenKeyboardButtonPress", &ClanCreateLayer::onOpenKeyboardButtonPress);
}

void ClanCreateLayer::onLayoutLoaded() {
    // Has to come before checkRestriction() below, which hides this layer again when the
    // restriction applies.
    createLayer_->setVisible(true);
    // In a clan window grown into a tall screen the form keeps to the top, and the price with the create button to
    // the foot: the page grows between them.
    hudClearance::growsAtItsOwnLine(*this, kGrowthHeight);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GUpdate, &ClanCreateLayer::onGUpdate);

    tabardCreator_->setCreateLayerDelegate(this);
    // Shows the first price at once. It reads the tabard creator's prices, so that member must be
    // bound by now.
    costChanged();
    openKeyboardButton_->setTouchPriority(kKeyboardPriority);
    errorLabel_->setVisible(false);
    checkRestriction();

    clanRateHead_->setWrapWidth(scaled(kCaptionWidth));
    clanMaxRate_->setWrapWidth(scaled(kCaptionWidth));

    createButton_->setTouchPriority(kControlPriority);
    createButton_->setTitleFont(fonts::kLargeShadow);
    createButton_->setTitle(locString(kCreateText));

    nameInput_ = createInput(guildInputLayer_, nameProxy_);
    // The valor goes through the same helper as the name and so has the same length limit.
    rateInput_ = createInput(rateInputLayer_, rateProxy_);
    rateInput_->setText("0");

    // The description gets 95 percent of its box in each direction and is centred, which leaves a
    // margin of 2.5 percent on each side. The form itself is this field's delegate, while the
    // other two fields each have a proxy.
    const engine::Size box = guildDescInputLayer_->contentSize();
    // As the name and the valor, at the body text's size.
    descriptionInput_ = engine::create<engine::TextField>(
        engine::Size{box.width * kDescriptionShare, box.height * kDescriptionShare}, "Tahoma", fonts::kTypedSize);
    descriptionInput_->setAnchor({0.5f, 0.5f});
    descriptionInput_->setPosition(box.center());
    descriptionInput_->setDelegate(this);
    descriptionInput_->setColor({0, 0, 0});
    guildDescInputLayer_->addChild(descriptionInput_);

    clanCreateHeader_->setText(locString(kHeaderText));
    clanDescHead_->setText(locString(kDescriptionText));
    // The caption takes its number from the constant that also limits the field, so the two cannot
    // drift apart.
    clanMaxName_->setText(formatText(locString(kLimitText), kMaxNameLength));
    clanMaxDesc_->setText(formatText(locString(kLimitText), kMaxDescriptionLength));
    clanCostHead_->setText(locString(kCostText));
    clanNameHead_->setText(locString(kNameText));
    clanRateHead_->setText(locString(kRateText));
    clanMaxRate_->setText(locString(kRateHintText));

    if (engine::Sprite* picture = ContentManager::current().sprite("pic_clan_01.png")) {
        picture->setPosition(dirPictLayer_->contentSize().center());
        dirPictLayer_->addChild(picture);
    }
}

// Fills the holder with a one-line field and gives it a new proxy, which is handed back through
// the reference. The caller's member keeps the proxy so that the destructor can end it.
engine::EditBox* ClanCreateLayer::createInput(engine::Layer* holder, engine::Ref<stubEditBoxDelegate>& proxy) {
    const engine::Size size = holder->contentSize();
    auto* input = engine::create<engine::EditBox>(engine::Size{size.width, size.height - scaled(2)},
                                                  ContentManager::current().scale9Sprite("white_field.png"));
    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    input->setFont(fonts::kTyped, fonts::kTypedSize);
    input->setAnchor({0, 0});
    input->setPosition({0, 0});
    input->setFontColor(kInkColor);
    input->setReturnKind(engine::EditBox::ReturnKind::Done);
    holder->addChild(input);
    input->setTouchPriority(kControlPriority);
    input->setMaxLength(kMaxNameLength);
    // A proxy from an earlier call is ended before its reference is replaced.
    if (proxy) {
        proxy->safeDelete();
    }
    proxy = stubEditBoxDelegate::createTS(nullptr, input);
    return input;
}

// Looks up the building's level and asks RestrictParser whether it bars the request. Without the
// building, without a rule or with the rule met, it returns early and leaves both layers as they
// are.
void ClanCreateLayer::checkRestriction() {
    const Building* house = nullptr;
    for (const auto& building : currentCity().getBuildings()) {
        if (building->getTypeID() == kClanHouse) {
            // The search does not stop at a match, so with several such buildings the last one
            // counts.
            house = building;
        }
    }
    if (!house || !RestrictParser::restrictExist(kClanHouse, proto::GUpdate)) {
        return;
    }
    std::string text;
    if (!RestrictParser::restrictForId(text, kClanHouse, proto::GUpdate, house->getLevel())) {
        return;
    }
    restrictionLayer_->setVisible(true);
    // The rows are added a single time, since a second call would otherwise double them.
    if (!chestRowsAdded_) {
        for (const ChestRow& row : kChestRows) {
            clanChestTable_->addCellModel(locString(row.header), locString(row.message), row.icon);
        }
        clanChestTable_->updateTable();
        chestRowsAdded_ = true;
    }
    restrictionLabel_->setText(text);
    createLayer_->setVisible(false);
}

// Works out both prices and sets them from the right edge to the left, diamonds first. A part
// below 1 is hidden and takes no room, so gold moves to the edge when no diamonds are asked.
void ClanCreateLayer::costChanged() {
    using Constants = pb::constants::GlobalConstants;
    const int64_t basePrice = StaticData::current().getGlobalIntByKey(Constants::kGuildCreatePriceGoldFieldNumber);
    goldCost_ = basePrice + tabardCreator_->getgoldPrice();
    diamondCost_ = tabardCreator_->getdiamondPrice();

    // The right end of the room still free. With a width of 200, a diamond text of 40 and an icon
    // of 20, the text is placed at 200 and its icon at 160, and gold starts at 140.
    float x = priceLayer_->contentSize().width;
    const bool diamonds = diamondCost_ >= 1;
    costDiam_->setVisible(diamonds);
    resIconDiam_->setVisible(diamonds);
    if (diamonds) {
        // The text is set before its width is read, because the icon and the gold are placed by
        // that width.
        costDiam_->setText(GraphicUtils::makeMoneyFormatString(diamondCost_, " ", 3));
        costDiam_->setPosition({x, costDiam_->position().y});
        resIconDiam_->setPosition({x - costDiam_->contentSize().width, resIconDiam_->position().y});
        x -= costDiam_->contentSize().width + resIconDiam_->contentSize().width;
    }
    const bool gold = goldCost_ >= 1;
    costGold_->setVisible(gold);
    resIconGold_->setVisible(gold);
    if (gold) {
        // The plus sign links the gold to the diamonds on its right and is left out when there are
        // none.
        costGold_->setText(
            formatText("%s %s ", GraphicUtils::makeMoneyFormatString(goldCost_, " ", 3), diamonds ? "+" : ""));
        costGold_->setPosition({x, costGold_->position().y});
        resIconGold_->setPosition({x - costGold_->contentSize().width, resIconGold_->position().y});
    }
    const bool goldShort = currentCity().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) < basePrice;
    costGold_->setColor(goldShort ? kShortColor : kInkColor);
}

void ClanCreateLayer::onOpenKeyboardButtonPress() {
    descriptionInput_->beginEditing();
}

void ClanCreateLayer::onGUpdate(const GameServer::rttiMsg& envelope) {
    // Messages without a positive request number leave the error line as it is.
    if (envelope.requestNumber <= 0) {
        return;
    }
    const auto* reply = envelope.as<proto::GUpdate_out>();
    // A successful reply clears an error left by an earlier attempt.
    if (reply && reply->code() == cm::OK) {
        errorLabel_->setVisible(false);
        return;
    }
    errorLabel_->setVisible(true);
    // The test for null comes first, so an envelope that holds no such reply is reported with the
    // general refusal. SAME_GUILD has a text of its own, and all other codes share the general
    // one.
    errorLabel_->setText(locString(reply && reply->code() == cm::SAME_GUILD ? kTakenText : kRefusedText));
}
