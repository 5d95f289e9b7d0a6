#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/model/window/WindowState.h"
#include "ui/window/button/LabelButtonManager.h"

class Bill;
class BufSmallViewManager;
class ExternalService;
class PricePanelManager;
class WindowBasisManager;

enum class DialogWindowSprite {
    ALERT_01,
    ALERT_02,
    ALERT_10,
    ALERT_11,
    ALERT_13,
    ALERT_12,
    ALERT_06,
    ALERT_03,
    ALERT_05,
    ALERT_04,
    ALERT_08,
    ALERT_07,
    ALERT_09
};

/// A dialog, and also the window state that opens it: fill it, then push it on the `WindowModel`.
class DialogWindowManager : public ViewManager, public WindowState {
public:
    /// The services are for dialogs that show buffs.
    explicit DialogWindowManager(std::shared_ptr<Model> model,
                                 std::shared_ptr<ExternalService> externalService = nullptr)
        : WindowState(DIALOG), model_(std::move(model)), externalService_(std::move(externalService)) {}

    void setSprite(DialogWindowSprite sprite) { sprite_ = sprite; }
    void setTitle(TextId id) { titleId_ = id; }
    void setDescription(TextId id) { descriptionId_ = id; }
    void setBill(std::shared_ptr<Bill> bill) { bill_ = std::move(bill); }
    /// From left to right. A button does not close the dialog unless its callback does.
    void addLabelButton(LabelButtonColor color, TextId labelId, std::shared_ptr<WeakFunction> callback);
    void addBuf(int64_t bufId);

    /// Does nothing while a window of another type is on top.
    void closeWindow();

    bool says(TextId title, TextId description) const { return titleId_ == title && descriptionId_ == description; }

    /// Prepares what the getters give.
    void refresh() override;

    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return basisManager_; }
    const std::shared_ptr<PricePanelManager>& getPricePanelManager() const { return pricePanelManager_; }
    const std::string& getSpriteName() const { return spriteName_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getDescription() const { return description_; }
    const std::vector<std::shared_ptr<LabelButtonManager>>& getButtonManagerVector() const { return buttons_; }
    const std::vector<std::shared_ptr<BufSmallViewManager>>& getBufManagerVector() const { return bufs_; }

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<Bill> bill_;
    DialogWindowSprite sprite_ = DialogWindowSprite::ALERT_01;
    TextId titleId_;
    TextId descriptionId_;
    std::shared_ptr<WindowBasisManager> basisManager_;
    std::shared_ptr<PricePanelManager> pricePanelManager_;
    std::vector<std::shared_ptr<LabelButtonManager>> buttons_;
    std::vector<std::shared_ptr<BufSmallViewManager>> bufs_;
    std::string spriteName_;
    std::string title_;
    std::string description_;
};
