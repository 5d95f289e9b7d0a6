#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "drive/Driver.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "sandbox/Economy.h"

/// Fills the player's store of `resource` up to `room` below its capacity, on the sandbox's side; the client hears of
/// it with its next login.
inline void leaveRoom(sandbox::Realm& realm, cm::Resource resource, int64_t room) {
    const int64_t count = sandbox::capacityOf(realm, resource) - room;
    for (cm::Account& account : *realm.city().mutable_accounts()) {
        if (account.resource() == resource) {
            account.set_count(count);
        }
    }
}

/// Every level of the player's town hall holds `value` for the stat, as static data may.
inline void setHallStat(sandbox::Realm& realm, pb::statvalue::StatName name, int64_t value) {
    const int64_t hall = sandbox::buildingOf(realm, 0).buildingtypeid();
    for (go::BuildingType& type : *realm.world().data.mutable_buildingtypes()) {
        for (auto& step : *type.mutable_levelsteps()) {
            for (auto& stat : *step.mutable_stats()) {
                if (type.id() == hall && stat.statname() == name) {
                    stat.set_value(value);
                    stat.set_valuedivider(1);
                }
            }
        }
    }
}

/// The texts of the visible labels under `node`, joined by blanks and without their own trailing blanks.
inline std::string textsOf(const engine::Node& node) {
    std::string texts;
    const auto collect = [&texts](const auto& self, const engine::Node& at) -> void {
        if (!at.isVisible()) {
            return;
        }
        if (const auto* label = dynamic_cast<const engine::Label*>(&at);
            label && label->text().find_first_not_of(' ') != std::string::npos) {
            const std::string& text = label->text();
            texts += (texts.empty() ? "" : " ") + text.substr(0, text.find_last_not_of(' ') + 1);
        }
        for (const auto& child : at.children()) {
            self(self, *child);
        }
    };
    collect(collect, node);
    return texts;
}

/// The banners that the toast panel shows, each as the texts of its labels ("Received: 300").
inline std::vector<std::string> toasts(const drive::Driver& driver) {
    std::vector<std::string> rows;
    if (const engine::Node* panel = driver.find("PopupMessagePanelView")) {
        for (const auto& row : panel->children()) {
            if (std::string texts = textsOf(*row); !texts.empty()) {
                rows.push_back(std::move(texts));
            }
        }
    }
    return rows;
}

/// What a stopped work gave back of the `paid` count of `resource`, which left the city `left`: a part of the price,
/// told on the toast band as a collect tells what it brought.
inline void expectAPartGivenBackAndTold(const drive::Driver& driver, cm::Resource resource, int64_t left,
                                        int64_t paid) {
    const int64_t back = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource) - left;
    EXPECT_GT(back, 0) << "resource " << resource;
    EXPECT_LT(back, paid) << "a part of the price of resource " << resource;
    EXPECT_THAT(toasts(driver), testing::Contains("Received: " + std::to_string(back))) << driver.dump();
}
