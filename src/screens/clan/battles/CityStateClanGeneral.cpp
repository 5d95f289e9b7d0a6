#include "screens/clan/battles/CityStateClanGeneral.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kActivityTab{40318822};
constexpr TextId kBattlesTab{40318825};
constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;

}  // namespace

CityStateClanGeneral::~CityStateClanGeneral() = default;

void CityStateClanGeneral::onIn() {
    activity_ = ClanActivityLayer::Load();
    content_ = engine::create<engine::Layer>();
    content_->setContentSize(activity_->contentSize());
    content_->addChild(activity_);

    window_ = AdvancedWindow::createWindow(content_, kWindowTouchPriority);
    window_->setHeaderIcon("icon_up_clans.png");
    window_->getCloseButton()->addHandler(this, &CityStateClanGeneral::onClose);
    window_->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    const engine::Invocation onTab(this, &CityStateClanGeneral::onTabButtonPress, engine::Control::kTouchUpInside);
    window_->addTab(onTab, kActivity, locString(kActivityTab), "icon_tab_clan_active.png", true);
    window_->addTab(onTab, kBattles, locString(kBattlesTab), "icon_tab_clan_fight.png", true);
    window_->setTab(kActivity);
    switchTab(kActivity);
    cityView_->getBottomScreenCenter()->addChild(window_);
}

void CityStateClanGeneral::onLeave() {
    if (const engine::Ref<AdvancedWindow> window = std::exchange(window_, nullptr)) {
        window->removeFromParent();
    }
    content_ = nullptr;
    activity_ = nullptr;
    battles_ = nullptr;
}

void CityStateClanGeneral::onTabButtonPress(engine::Object* sender) {
    if (const auto* boxed = dynamic_cast<const engine::Boxed<int>*>(sender)) {
        switchTab(boxed->value());
    }
}

void CityStateClanGeneral::switchTab(int tab) {
    if (tab == kBattles && !battles_) {
        battles_ = ClanBattlesLayer::Load();
        content_->addChild(battles_);
    }
    activity_->setVisible(tab == kActivity);
    if (battles_) {
        battles_->setVisible(tab == kBattles);
    }
    if (tab == kActivity) {
        activity_->updateTable();
    } else if (tab == kBattles) {
        battles_->updateTable();
    }
}

void registerClanBattleScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ClanActivityArmyIcon>("ClanActivityArmyIcon");
    registry.add<ClanActivityLayer>("ClanActivityLayer");
    registry.add<ClanActivityTableCell>("ClanActivityTableCell");
    registry.add<ClanBattlesLayer>("ClanBattlesLayer");
    registry.add<ClanBattlesTableCell>("ClanBattlesTableCell");
    CityStates::add<CityStateClanGeneral>(CityStateId::ClanGeneral);
}
