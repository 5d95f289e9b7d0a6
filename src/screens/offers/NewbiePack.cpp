#include "screens/offers/NewbiePack.h"

#include <algorithm>
#include <array>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/StaticData.h"
#include "screens/city/storage/StoreLossLine.h"
#include "screens/offers/NewbiePackView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr int kModalPriority = kFirstTouchPriority + 100;
/// The note of what will not fit stands this far above the buy button, and is at most this much wider.
constexpr float kLossGap = 4;
constexpr float kLossWidthShare = 2.2f;
/// The store products of the packs that have their own; the first purchase names its product in the bank.
constexpr std::array<const char*, 3> kProducts{"gp_offer_newbie", "gp_offer_settroops", "gp_offer_newbie_2"};

/// The client's payment info of a bank record, from the price that the store has named; empty while it has not.
std::string paymentInfoOf(int64_t recordId) {
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        if (item.id == recordId) {
            return AppStoreConnector::makePaymentInfo(item.priceMicrosText, item.currency);
        }
    }
    return {};
}

/// The bank record of a store product, or null.
const pb::bankdata::BankData* recordOf(const std::string& productId) {
    for (const auto& [id, record] : StaticData::current().getAppStoreItems()) {
        if (!productId.empty() && record.productid() == productId) {
            return &record;
        }
    }
    return nullptr;
}

/// Above the buy button, flush with its right edge, what of the pack's gold, ore and wood the stores have no room for.
void showLosses(NewbiePackView& view, const pb::bankdata::BankData& record) {
    engine::Button& buy = *view.getBuyButton();
    engine::Node* holder = buy.parent();
    ValueLineCreator* line = StoreLossLine::create(resourcesOf(record.linked()), fonts::kSmallShadow);
    if (!holder || !line) {
        return;
    }
    const float room = buy.contentSize().width * kLossWidthShare;
    line->setScale(std::min(1.f, room / std::max(line->contentSize().width, 1.f)));
    line->setIgnoresAnchor(false);
    line->setAnchor({1, 0});
    const engine::Rect box = buy.boundingBox();
    line->setPosition({box.maxX(), box.maxY() + scaled(kLossGap)});
    holder->addChild(line, kTopZOrder);
}

}  // namespace

NewbiePack* NewbiePack::Load(PackType type) {
    auto* pack = loadLayout<NewbiePack>("NewbiePack");
    pack->type_ = type;
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    pack->setPosition(
        {(visible.width - pack->contentSize().width) / 2, (visible.height - pack->contentSize().height) / 2});
    // Into the scene's root view, which a relogin replaces, so that the pack goes with the city or the map it
    // was offered in.
    engine::Node* root = MainView::sharedInstance()->getRootView();
    (root ? root : director.runningScene())->addChild(pack, kTopZOrder);
    pack->modalView_ = GraphicUtils::ModalView::create(pack, kModalPriority);
    pack->modalView_->setOnOut({pack, &NewbiePack::onCloseButtonPress, engine::Control::kTouchUpInside});
    pack->loadDetails();
    return pack;
}

NewbiePack::NewbiePack() {
    WindowManagerOld::current().registerWindow(this);
}

NewbiePack::~NewbiePack() {
    WindowManagerOld::current().unregisterWindow(this);
    if (modalView_) {
        modalView_->resume();
    }
}

void NewbiePack::loadDetails() {
    NewbiePackView* view = NewbiePackView::load(type_ + 1);
    if (!view) {
        return;
    }
    view->getCloseButton()->addHandler(this, &NewbiePack::onCloseButtonPress);
    view->getBuyButton()->addHandler(this, &NewbiePack::onBuyButtonPress);
    view->getButtonActiveBack()->addHandler(this, &NewbiePack::onBuyButtonPress);
    view->setIgnoresAnchor(false);
    view->setPosition(contentSize().center());
    addChild(view);
    if (type_ == kFirstPurchase) {
        if (const mclient::ResourceShopItem* item = StaticData::getFirstDonateItem()) {
            view->setPrice(item->base + item->bonus, item->priceText);
            productId_ = item->productId;
        } else {
            view->setPrice(0, {});
        }
    } else {
        productId_ = kProducts.at(type_);
    }
    if (const pb::bankdata::BankData* record = recordOf(productId_)) {
        showLosses(*view, *record);
    }
}

void NewbiePack::onExit() {
    if (const engine::Ref<GraphicUtils::ModalView> modal = std::exchange(modalView_, nullptr)) {
        modal->resume();
    }
    Layer::onExit();
}

void NewbiePack::onCloseButtonPress() {
    if (const engine::Ref<GraphicUtils::ModalView> modal = std::exchange(modalView_, nullptr)) {
        modal->resume();
    }
    removeFromParent();
}

void NewbiePack::onBuyButtonPress() {
    const engine::Ref<NewbiePack> keep = this;
    onCloseButtonPress();
    if (const pb::bankdata::BankData* record = recordOf(productId_)) {
        AppStoreConnector::prePayRequest(record->id(), false, paymentInfoOf(record->id()));
    }
}
