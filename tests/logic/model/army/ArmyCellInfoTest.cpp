/*
 * Checks the available count of an ArmyCellInfo and how it tells its delegates about changes and
 * about its own end. Delegates write into one shared log, so a single comparison covers who was
 * told, what, and in which order. The model calls its delegates from its destructor too, so the
 * tests declare the log and the listeners before the model, which makes them outlive it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logic/model/army/ArmyCellInfo.h"

namespace {

/// Writes what it hears into a shared log.
class Listener : public ArmyCellInfoDelegate {
public:
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void onCountAvailableChange(long count) override { log_.push_back(name_ + " " + std::to_string(count)); }
    void onDelete(ArmyCellInfo* model) override {
        log_.push_back(name_ + " deleted");
        deleted = model;
    }

    ArmyCellInfo* deleted = nullptr;

private:
    std::string name_;
    // Held by reference: the log must outlive each listener that writes to it.
    std::vector<std::string>& log_;
};

ArmyCellInfo modelOf(int count) {
    pb::unit::UnitType type;
    type.set_id(4993);
    return ArmyCellInfo(type, count, true, cm::GOLD, 2);
}

TEST(ArmyCellInfo, ReportsItsCountUntilAnAvailableCountIsSet) {
    ArmyCellInfo model = modelOf(12);
    EXPECT_EQ(model.getCountAvailable(), 12);
    // Zero is a real count and must not be taken for an unset one. Only kUnset brings back the 12
    // from the constructor.
    model.setCountAvailable(0);
    EXPECT_EQ(model.getCountAvailable(), 0);
    model.setCountAvailable(ArmyCellInfo::kUnset);
    EXPECT_EQ(model.getCountAvailable(), 12);
}

TEST(ArmyCellInfo, TellsEachDelegateOnceInTheOrderOfRegistration) {
    std::vector<std::string> log;
    Listener first("first", log);
    Listener second("second", log);
    Listener stranger("stranger", log);
    ArmyCellInfo model = modelOf(5);
    model.addDelegate(&second);
    model.addDelegate(&first);
    // A repeated registration is ignored and keeps its first place, so second is told once and
    // still before first.
    model.addDelegate(&second);
    // Removing a delegate that was never added does nothing.
    model.delDelegate(&stranger);
    model.setCountAvailable(3);
    EXPECT_EQ(log, (std::vector<std::string>{"second 3", "first 3"}));

    log.clear();
    model.delDelegate(&second);
    // Called directly, without the setter, it still reaches the delegates that remain.
    model.onCountAvailableChange(1);
    EXPECT_EQ(log, std::vector<std::string>{"first 1"});
}

TEST(ArmyCellInfo, DestructionTellsEveryDelegateItsAddress) {
    std::vector<std::string> log;
    Listener first("first", log);
    Listener second("second", log);
    // Built from a temporary model, which is gone before the first delegate joins and so leaves
    // nothing in the log.
    auto model = std::make_unique<ArmyCellInfo>(modelOf(5));
    model->addDelegate(&first);
    model->addDelegate(&second);
    // Kept before the reset, as the pointer is null afterwards. The delegates compare against the
    // address alone and must not use the object.
    ArmyCellInfo* const address = model.get();
    model.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"first deleted", "second deleted"}));
    EXPECT_EQ(first.deleted, address);
    EXPECT_EQ(second.deleted, address);
}

TEST(ArmyCellInfo, ADelegateMayLeaveWhileItHearsAChange) {
    std::vector<std::string> log;
    struct Leaver : Listener {
        using Listener::Listener;
        void onCountAvailableChange(long count) override {
            Listener::onCountAvailableChange(count);
            // Removes a delegate that is still waiting for this same change. The model must
            // neither call it afterwards nor lose its place in the list.
            model->delDelegate(other);
        }
        ArmyCellInfo* model = nullptr;
        ArmyCellInfoDelegate* other = nullptr;
    };
    Leaver leaver("leaver", log);
    Listener other("other", log);
    ArmyCellInfo model = modelOf(5);
    // The inherited constructor takes just a name and a log, so the pointers are set here, before
    // the first change can reach the callback.
    leaver.model = &model;
    leaver.other = &other;
    model.addDelegate(&leaver);
    model.addDelegate(&other);
    model.setCountAvailable(2);
    EXPECT_EQ(log, std::vector<std::string>{"leaver 2"});
}

}  // namespace
