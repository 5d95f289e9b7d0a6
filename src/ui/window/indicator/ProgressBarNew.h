/*
 * Keeps progress per fill in a data object and draws it as a bar.
 */
#pragma once

#include <map>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/render/NineSlice.h"
#include "ui/window/BasicManagedView.h"

class ProgressBarData {
public:
    enum class ProgressType { PRIMARY = 0, SECONDARY = 1 };

    unsigned getProgressPercent(ProgressType type = ProgressType::PRIMARY) const;
    /// At most 100.
    void setProgressPercent(ProgressType type, unsigned percent);
    void setProgressPercent(unsigned percent) { setProgressPercent(ProgressType::PRIMARY, percent); }

    // Emitted only when a stored percentage really changes, after capping; it does not say which
    // type changed.
    engine::Signal<> progressChangeSignal;

private:
    // A type that was never set is absent and reads as 0.
    std::map<ProgressType, unsigned> percents_;
};

/// A bar with two fills. It draws its data when that is assigned, and does not follow it.
class ProgressBarNew : public engine::Layer, public engine::LayoutOwner, public BasicDataView<ProgressBarData> {
public:
    void bind(engine::Binder& layout) override;

private:
    void assignDataProcessing() override;
    void renderProgress(engine::NineSlice* fill, unsigned percent) const;

    // Either fill may be null and is then skipped, but fillMax_ must be bound as soon as one of
    // them is.
    engine::Ref<engine::NineSlice> fill_;
    engine::Ref<engine::NineSlice> fillSecondary_;
    engine::Ref<engine::Node> fillMax_;
};
