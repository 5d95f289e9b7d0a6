/*
 * Checks which chat messages a tab lets through, and that the shared rows can still be used while
 * the process shuts down. The first test sets a tab on a table and asks its filter about one
 * message of each listed channel. The second runs in a child process, because it has to exit for
 * real.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"

namespace {

cd::ChatMessage messageTo(cd::RecipientType type) {
    cd::ChatMessage message;
    message.set_recipienttype(type);
    return message;
}

TEST(ChatViewTable, ShowsEachChannelOnItsOwnTabOnlyAndMarketAbuseAndGlobalsOnNone) {
    const engine::Ref<ChatViewTable> table(engine::create<ChatViewTable>());
    const struct {
        cd::RecipientType type;
        int tab;
    } channels[] = {
        {cd::WORLD, ChatView::kWorldTab},
        {cd::PRIVATE, ChatView::kPrivateTab},
        {cd::GUILD, ChatView::kClanTab},
        {cd::EVENTS, ChatView::kEventsTab},
        {cd::RUS, ChatView::kRussianTab},
        {cd::ENG, ChatView::kEnglishTab},
        {cd::OTHER, ChatView::kOtherLanguagesTab},
        {cd::UA, ChatView::kUkrainianTab},
        {cd::MARKET, -1},
        {cd::ABUSE, -1},
        {cd::GLOBALS, -1},
    };
    for (const int tab : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11}) {
        // The filter judges by the table's current tab, so this has to come first.
        table->setCurrentTab(tab);
        for (const auto& channel : channels) {
            // Channels marked -1 equal none of the tabs tried, so the filter must refuse them on
            // each one.
            EXPECT_EQ(table->messageFilter(messageTo(channel.type)), channel.tab == tab)
                << "channel " << channel.type << " on tab " << tab;
        }
    }
}

TEST(ChatViewTable, TheRowsOutliveAWindowThatClosesAsTheProcessEnds) {
    EXPECT_EXIT(
        {
            // Made before the rows, and so gone after them, as a game that ends with its chat window open.
            static const struct Closing {
                // Runs inside std::exit. Statics are destroyed in reverse order of construction,
                // so the rows must stay usable past that point for the child to end with code 0.
                ~Closing() {
                    for (const auto& cell : ChatViewTable::getCellArray()) {
                        cell->setCvDelegate(nullptr);
                    }
                }
            } closing;
            ChatViewTable::getCellArray().emplace_back(engine::create<ChatViewTableCell>());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
