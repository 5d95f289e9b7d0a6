#pragma once

#include <list>

#include "army.pb.h"

#include "logic/model/army/Unit.h"

namespace mclient {

/// One column of an army. Its children are unit stacks and, in the defence, its wall and cannons.
class Column : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_COLUMN;

    Column() : StatCompositor(kObjectType) {}
    static Column* create(int id);
    static Column* create(const pb::army::Column& record);
    static Column* create(const Column& other);

    bool init(const pb::army::Column& record);
    bool init(const Column& other);
    pb::army::Column createProto() const;

    std::vector<Unit*> getUnits() const { return getChildrenOf<Unit>(); }
    const std::list<int64_t>& getCardList() const { return cardList_; }
    void setCardList(const std::list<int64_t>& cards) { cardList_ = cards; }
    int getWallId() const { return wallId_; }
    void setWallId(int id) { wallId_ = id; }

private:
    std::list<int64_t> cardList_;
    int wallId_ = -1;
};

}  // namespace mclient
