#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

namespace engine {
class Label;
}  // namespace engine
class MyGuild;

/// A tab of the clan window over the clan's tactical report, which only a general of the clan is told: the rows of
/// the report in a table in the layout's table layer, and a notice in their place when there is nothing to show.
class ClanReportTab : public Router::RouterListener,
                      public engine::LayoutOwner,
                      public engine::TableDataSource,
                      public engine::TableDelegate,
                      public ProcessCenter::ServerTimeListener {
public:
    ~ClanReportTab() override;

    static const MyGuild& clan();
    static bool isGeneral();
    static int64_t minActiveMembers();

    /// Asks for the report again, when the player is a general of the clan.
    void updateData();
    engine::TableView* getTable() const { return table_; }

    engine::Size cellSizeForTable(engine::TableView*) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

protected:
    /// Binds "tableLayer" and "tableEmpty".
    void bindTable(engine::Binder& layout);
    /// Reloads the table where it stands, or makes it once there are rows to show.
    void refreshTable(bool hasRows);
    void showNotice(const std::string& text);
    /// To a general `forGeneral`, filled with the clan's least number of active members; to anyone else `forOthers`.
    void showGeneralNotice(TextId forGeneral, TextId forOthers);

    engine::Layer* tableLayer_ = nullptr;
    engine::Label* tableEmpty_ = nullptr;

private:
    engine::Ref<engine::TableView> table_;
};
