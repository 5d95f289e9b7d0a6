#pragma once

#include "engine/layout/Binder.h"
#include "engine/text/Label.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/ManageableView.h"
#include "ui/window/bill/BillToGraphicsDataConverter.h"

class PricePanelManagerObserver {
public:
    virtual ~PricePanelManagerObserver() = default;

    virtual void changePriceHandle() = 0;
};

/// A price, and whether the player could pay it when it was set.
class PricePanelManager : public ViewManager, public ObservableSubject<PricePanelManagerObserver> {
public:
    void setPrice(const std::shared_ptr<Bill>& bill);
    /// Null before the first price.
    const std::shared_ptr<PriceData>& getPriceData() const { return priceData_; }
    bool isPriceEnough() const;

    /// The colour of the counts that the player can afford, from the next price on.
    engine::Color getTextColorRgb() const { return textColor_; }
    void setTextColorRgb(engine::Color color) { textColor_ = color; }
    /// Read when a panel is bound.
    int getGap() const { return gap_; }
    void setGap(int gap) { gap_ = gap; }

private:
    std::shared_ptr<PriceData> priceData_;
    engine::Color textColor_ = engine::kWhite;
    int gap_ = 10;
};

/// A picture and a count; the count is red when the player lacks it.
class PricePanelCell : public HorizontalLayer, public engine::LayoutOwner {
public:
    PricePanelCell();

    void renderResourcePrice(const ResourcePrice& price, engine::Color color);

    void bind(engine::Binder& layout) override;

private:
    engine::Ref<engine::Sprite> iconSprite_;
    engine::Ref<engine::SystemLabel> countLabel_;
};

/// A price as a row of cells.
class PricePanel : public HorizontalLayer, public ObservingView<PricePanelManager, PricePanelManagerObserver> {
private:
    void processManagerAssignment() override;
    void changePriceHandle() override;
    void refreshPricePanel();
};
