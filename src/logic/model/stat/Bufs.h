#pragma once

#include <vector>

#include "static.pb.h"

#include "logic/core/Revision.h"
#include "logic/core/StableList.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/stat/BufModel.h"

/// Hears of buffs that begin and end.
class BufUpdateProtocol {
public:
    virtual void onAddBuf(mclient::BufModel*) {}
    virtual void onRemoveBuf(mclient::BufModel*) {}
    virtual void onChangeBuf(mclient::BufModel*) {}

protected:
    ~BufUpdateProtocol() = default;
};

/// The active buffs: those that the server names, and the global ones that static data switches on for a period.
/// They are children of the predicted country.
class Bufs : public engine::Object, public ProcessCenter::ServerTimeListener {
public:
    using List = std::vector<engine::Ref<mclient::BufModel>>;

    /// Replaces the buffs without telling the listeners.
    void init(const google::protobuf::RepeatedPtrField<pb::buf::BufUsed>& records);
    void clearBufs();

    void addBuf(const pb::buf::BufUsed& record);
    void removeBuf(const pb::buf::BufUsed& record);
    void changeBuf(const pb::buf::BufUsed& record);
    void updateBufs(const google::protobuf::RepeatedPtrField<go::UpdateBufUsed>& records);
    /// Starts the global buffs that are due, ends the expired ones, and waits for the next such moment.
    void updateBufs();
    void onServerTime(int64_t) override { updateBufs(); }

    /// In order of arrival.
    List getActiveBufs() const { return bufs_; }
    /// Changes whenever a buff starts or ends (`nextRevision`).
    uint64_t getRevision() const { return revision_; }

    /// A listener is not owned. One that is added twice is called twice.
    void addListener(BufUpdateProtocol* listener);
    void removeListener(BufUpdateProtocol* listener);

private:
    mclient::BufModel* find(int64_t id) const;
    void attach(mclient::BufModel* buf);
    void start(engine::Ref<mclient::BufModel> buf);
    void finish(engine::Ref<mclient::BufModel> buf);

    List bufs_;
    uint64_t revision_ = nextRevision();
    StableList<BufUpdateProtocol*> listeners_;
};
