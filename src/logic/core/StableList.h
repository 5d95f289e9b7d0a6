/*
 * Keeps the entries in a vector sorted by serial number: append hands out rising numbers and
 * removal keeps the order, so a walk finds its place again by binary search after any change. A
 * Walk shares ownership of the vector, which therefore outlives a list destroyed meanwhile; the
 * destructor empties it, and that ends the walk. The next serial number, noted when the walk is
 * made, shuts out later entries.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

/// The list behind ListenerList and ObservableSubject: it may be changed, walked again or destroyed while it is walked.
/// A walk reaches the entries that were listed when it began and are still listed at their turn.
template <class Entry>
class StableList {
    // A walk keeps its place by serial number, which unlike an index or iterator survives any change.
    struct Slot {
        uint64_t serial;
        Entry entry;
    };
    using Slots = std::vector<Slot>;

public:
    class Walk {
    public:
        template <class Visit>
        void oldestFirst(Visit&& visit) const {
            for (auto slot = firstFrom(0); slot != slots_->end() && slot->serial < end_;) {
                // Copied because the visit may remove this entry or make the vector reallocate.
                const Slot current = *slot;
                visit(current.entry);
                slot = firstFrom(current.serial + 1);
            }
        }

        template <class Visit>
        void newestFirst(Visit&& visit) const {
            // The slot before this position is the newest one still to visit, so the walk is over
            // when nothing precedes it.
            for (auto after = firstFrom(end_); after != slots_->begin();) {
                const Slot current = *std::prev(after);
                visit(current.entry);
                after = firstFrom(current.serial);
            }
        }

    private:
        friend StableList;
        Walk(std::shared_ptr<Slots> slots, uint64_t end) : slots_(std::move(slots)), end_(end) {}

        auto firstFrom(uint64_t serial) const {
            return std::partition_point(slots_->begin(), slots_->end(),
                                        [serial](const Slot& slot) { return slot.serial < serial; });
        }

        std::shared_ptr<Slots> slots_;
        uint64_t end_;
    };

    StableList() = default;
    StableList(const StableList& other) { *this = other; }
    ~StableList() { clear(); }

    StableList& operator=(const StableList& other) {
        if (this != &other) {
            clear();
            // Appending gives the copies serial numbers of this list; sharing slots_ would tie the
            // two lists together.
            for (const Slot& slot : *other.slots_) {
                append(slot.entry);
            }
        }
        return *this;
    }

    void append(Entry entry) { slots_->push_back({nextSerial_++, std::move(entry)}); }
    // The old entries die with the temporary, when the list is already empty. nextSerial_ runs on,
    // or a walk under way would take later entries for its own.
    void clear() { Slots().swap(*slots_); }
    size_t size() const { return slots_->size(); }
    Walk walk() const { return {slots_, nextSerial_}; }

    template <class Predicate>
    bool any(Predicate matches) const {
        return std::any_of(slots_->begin(), slots_->end(), [&](const Slot& slot) { return matches(slot.entry); });
    }

    template <class Predicate>
    bool removeFirstIf(Predicate matches) {
        const auto found =
            std::find_if(slots_->begin(), slots_->end(), [&](const Slot& slot) { return matches(slot.entry); });
        if (found == slots_->end()) {
            return false;
        }
        slots_->erase(found);
        return true;
    }

    template <class Predicate>
    bool removeIf(Predicate matches) {
        return std::erase_if(*slots_, [&](const Slot& slot) { return matches(slot.entry); }) > 0;
    }

private:
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
    uint64_t nextSerial_ = 0;
};
