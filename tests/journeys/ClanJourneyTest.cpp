#include <gmock/gmock.h>

#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/People.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanCreateLayer.h"
#include "screens/clan/ClanSearchLayer.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanView.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr int kClanHouse = 39;
constexpr int64_t kSigrun = 127;

/// The clan window as a player meets it: from the clan house's menu.
class ClanJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static MyGuild& myGuild() { return *Client::sharedInstance()->getMyGuild(); }
    static ClanView& window() { return *scene().getStateClan()->getClanView(); }

    void withoutClan() {
        server().with([](sandbox::Realm& realm) {
            sandbox::leaveClans(realm);
            return 0;
        });
    }

    void open() {
        CityBuildingView& view = *city().getBuildingByID(kClanHouse)->getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Clan");
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(ClanJourney, Looks) {
    withoutClan();
    enterCity();
    open();
    shot("clan-search");
    press("AdvancedWindow/My clan");
    shot("clan-create");
    press("AdvancedWindow/Top 100");
    shot("clan-top");
    press("AdvancedWindow/Information");
    shot("clan-help");
    press("AdvancedWindow/Search");
    press("Order of the Dawn");
    shot("clan-other");
}

TEST_F(ClanJourney, LooksAsAMember) {
    enterCity();
    open();
    shot("clan-own-help");
    press("buttonHelpClose");
    shot("clan-own");
    ClanSummary& summary = *window().getSummary();
    ClanSummaryTableCell* row = summary.getTable()->getCellById(kSigrun);
    ASSERT_NE(row, nullptr);
    press(*row->getEditButton());
    shot("clan-menu");
    summary.closeInfo();
    press("ClanSummary/buttonUpgrade");
    shot("clan-levels");
}

}  // namespace
