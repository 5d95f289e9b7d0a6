/*
 * Keeps the running buffs in step with server records and static data. Each buff is made a child
 * of the country, so that its modifiers reach the nodes below it, and `start` and `finish` also
 * tell the listeners. Loading, adding, removing and the clock all lead to `updateBufs()`, which
 * settles what is due and books the next wake-up.
 */
#include "logic/model/stat/Bufs.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/rules/StaticData.h"

using google::protobuf::RepeatedPtrField;
using mclient::BufModel;

void Bufs::init(const RepeatedPtrField<pb::buf::BufUsed>& records) {
    clearBufs();
    for (const auto& record : records) {
        // `attach` is silent, unlike `start`, but `updateBufs` below still announces global buffs
        // that it starts and loaded ones that have already expired.
        attach(BufModel::create(record));
    }
    updateBufs();
}

void Bufs::clearBufs() {
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
    revision_ = nextRevision();
    // The exchanged list keeps the buffs alive through the loop while `bufs_` is already empty.
    for (BufModel* buf : std::exchange(bufs_, {})) {
        Client::sharedInstance()->getCountry()->removeChild(buf);
    }
}

void Bufs::addBuf(const pb::buf::BufUsed& record) {
    start(BufModel::create(record));
    updateBufs();
}

void Bufs::removeBuf(const pb::buf::BufUsed& record) {
    BufModel* buf = find(record.id());
    if (!buf) {
        engine::log("[Bufs] try to remove not existing buf");
        return;
    }
    finish(buf);
    updateBufs();
}

void Bufs::changeBuf(const pb::buf::BufUsed& /*record*/) {
    engine::log("[Bufs] changing a buf is not implemented");
}

void Bufs::updateBufs(const RepeatedPtrField<go::UpdateBufUsed>& records) {
    for (const auto& record : records) {
        switch (record.type()) {
        case cm::ADD:
            addBuf(record.bufused());
            break;
        case cm::REMOVE:
            removeBuf(record.bufused());
            break;
        case cm::CHANGE:
            changeBuf(record.bufused());
            break;
        default:
            engine::log("[Bufs] Bad bufs update");
        }
    }
}

void Bufs::updateBufs() {
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    const int64_t now = ProcessCenter::now();
    int64_t next = kNever;

    // A period includes its start but not its end. With 100 to 200, time 50 books a wake-up at
    // 100, time 100 starts the buff, and time 200 ends it. This loop runs first so that the next
    // one also books the expiry of a buff started here.
    for (const auto& [id, type] : StaticData::current().getBufTypeMap()) {
        if (now < type.activefromtimems()) {
            next = std::min(next, type.activefromtimems());
        } else if (now < type.activetotimems() && type.global() && !find(id)) {
            start(BufModel::create(type));
        }
    }
    // Walks a copy, because `finish` erases from `bufs_`.
    for (BufModel* buf : getActiveBufs()) {
        if (now < buf->getExpiredTime()) {
            next = std::min(next, buf->getExpiredTime());
        } else {
            finish(buf);
        }
    }

    ProcessCenter* clock = Client::sharedInstance()->getProcessCenter();
    // Drops the earlier booking, so a changed moment replaces it.
    clock->removeListner(this);
    if (next != kNever) {
        clock->addListner(this, ProcessCenter::AT_TIME, next);
    }
}

void Bufs::addListener(BufUpdateProtocol* listener) {
    if (listener) {
        listeners_.append(listener);
    }
}

void Bufs::removeListener(BufUpdateProtocol* listener) {
    bool found = false;
    // `found` turns true at the first match, so one call removes one entry of a listener that was
    // added twice.
    listeners_.removeIf([&](BufUpdateProtocol* entry) { return entry == listener && !std::exchange(found, true); });
}

BufModel* Bufs::find(int64_t id) const {
    const auto found = std::ranges::find_if(bufs_, [&](const BufModel* buf) { return buf->getId() == id; });
    return found == bufs_.end() ? nullptr : found->get();
}

void Bufs::attach(BufModel* buf) {
    Client::sharedInstance()->getCountry()->addChild(buf);
    bufs_.emplace_back(buf);
    revision_ = nextRevision();
}

void Bufs::start(engine::Ref<BufModel> buf) {
    attach(buf);
    listeners_.walk().oldestFirst([&](BufUpdateProtocol* listener) { listener->onAddBuf(buf); });
}

void Bufs::finish(engine::Ref<BufModel> buf) {
    // Listeners are told while the buff is still listed and still a child of the country. The
    // `Ref` parameter keeps it alive through the removals below.
    listeners_.walk().oldestFirst([&](BufUpdateProtocol* listener) { listener->onRemoveBuf(buf); });
    std::erase_if(bufs_, [&](const BufModel* held) { return held == buf.get(); });
    revision_ = nextRevision();
    Client::sharedInstance()->getCountry()->removeChild(buf);
}
