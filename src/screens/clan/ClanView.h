#pragma once

#include <map>

#include "guild_command.pb.h"

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/net/Router.h"

class BaseDescriptionTable;
class CityView;
class ClanCreateLayer;
class ClanSearchLayer;
class ClanSummary;

/// The content of the clan window: one panel per tab (help, search, the player's clan or its founding, the top list,
/// and the general's activity and battles), and the clan actions that the panels leave to it: founding, joining,
/// leaving, disbanding and withdrawing a request.
class ClanView : public Router::RouterListener, public engine::LayoutOwner, public MyGuildChangeListener {
public:
    enum Tab {
        kHelpTab = 0,
        kSearchTab = 1,
        kOwnTab = 2,
        kTopTab = 3,
        kActivityTab = 4,
        kBattlesTab = 5,
    };

    /// A panel of a tab that another folder builds: made on its tab's first showing, kept, and told on every showing.
    struct TabPanel {
        engine::Node* (*create)();
        void (*show)(engine::Node* panel);
    };
    /// The usual panel: `Panel::Load()` makes it, and `updateTable()` refreshes it.
    template <class Panel>
    static TabPanel panelOf() {
        return {[]() -> engine::Node* { return Panel::Load(); },
                [](engine::Node* panel) { static_cast<Panel*>(panel)->updateTable(); }};
    }

    static ClanView* Load();

    ClanView();
    ~ClanView() override;

    CityView* getState() const { return cityView_; }
    void setState(CityView* cityView) { cityView_ = cityView; }
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }

    /// Tabs 0 to 5; another number keeps the current one. Nothing changes on screen until `loadDetails`.
    void switchTab(int tab);
    int getCurrentTab() const { return currentTab_; }
    /// Shows the panel of the current tab, and only that.
    void loadDetails();

    void onTabButtonPress(engine::Object* sender);
    void onCloseButtonPress(engine::Object* sender);
    void showWindowHelp();

    void onJoinButton(const pb::guild::Guild& clan);
    void onLeaveButton(const pb::guild::Guild& clan);
    void onButtonShowMore(const pb::guild::Guild& clan);
    void onButtonView(const pb::guild::Guild& clan);
    void onCreateClanButtonPress();
    /// The answer of every confirmation that the window asks. `object` is the boxed diamond price of the button.
    void alertHandler(int tag, engine::Object* object);

    void onMyGuildChange() override;

    ClanCreateLayer* getCreateLayer() const { return createLayer_; }
    ClanSearchLayer* getSearchLayer() const { return searchLayer_; }
    ClanSearchLayer* getTopLayer() const { return topLayer_; }
    ClanSummary* getSummary() const { return summary_; }
    engine::Node* getTabPanel(int tab) const;

private:
    /// The window frame's rim, in artwork units, which the panels leave clear on the sides and at the foot.
    static constexpr float kRim = 6;

    enum AlertTag {
        kCreateForDiamondsTag = 10,
        kJoinForDiamondsTag = 11,
        kLeaveTag = 12,
        kDisbandTag = 13,
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onGRequestPlace(const GameServer::rttiMsg& envelope);
    void showHelp();
    void showSearch(engine::Ref<ClanSearchLayer>& panel, bool top);
    void showOwnClan();
    void showTabPanel(int tab, const TabPanel& kind);
    /// Adds a tab's panel inside the window's rim.
    void addPanel(engine::Node* panel);
    /// The search panel of the current tab, or null on the other tabs.
    ClanSearchLayer* currentSearchPanel() const;
    void createClan(int diamonds);

    engine::Invocation closeCallback_;
    int currentTab_ = kSearchTab;
    CityView* cityView_ = nullptr;
    proto::GMyGuild_out clan_;
    engine::Ref<engine::Node> pinNode_;
    engine::Ref<BaseDescriptionTable> faqTable_;
    bool faqBuilt_ = false;
    engine::Ref<ClanCreateLayer> createLayer_;
    engine::Ref<ClanSearchLayer> searchLayer_;
    engine::Ref<ClanSearchLayer> topLayer_;
    engine::Ref<ClanSummary> summary_;
    std::map<int, engine::Ref<engine::Node>> tabPanels_;
    /// The height that the layout gives the view, which a tall screen may have made taller.
    float laidOutHeight_ = 0;
};
