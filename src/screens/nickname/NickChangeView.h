#pragma once

#include <string>
#include <vector>

#include "engine/control/EditBox.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"
#include "screens/nickname/AvatarTableViewCell.h"

namespace engine {
class Button;
class SystemLabel;
}  // namespace engine

namespace GraphicUtils {
class ModalView;
}

class AdvancedWindow;
class CheckBox;
class stubEditBoxDelegate;

/// Changes the player's name and avatar. The first new name is free; later ones cost diamonds.
class NickChangeView : public Router::RouterListener,
                       public engine::LayoutOwner,
                       public engine::EditBoxDelegate,
                       public engine::TableDataSource {
public:
    /// The caller puts the name into `getNickTextinput()` and shows `getInfoWindow()`, in the same frame.
    static NickChangeView* LOAD();

    NickChangeView();
    ~NickChangeView() override;

    /// The sender is the view when it closed by itself, and null when the player closed it. Removing the frame from
    /// the scene also closes the window, without this callback.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// For a player who lacks the diamonds and wants to buy some.
    void setShopCallback(engine::Invocation callback) { shopCallback_ = std::move(callback); }

    engine::EditBox* getNickTextinput() const { return nickTextinput_; }
    engine::Button* getDoneButton() const { return doneButton_; }
    AdvancedWindow* getInfoWindow() const;

    /// Without a sender it is the window's own act.
    void onCloseButtonPress(engine::Object* sender);
    void selectAvatar(int64_t avatarId);

    void update(float seconds) override;
    void onExit() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void createAvatarCells();
    void addAvatarCell(int64_t avatarId, const std::string& address);
    void createTableView();
    void createTextInput();
    void showPrice();
    bool isNewNameTyped() const;

    void avatarCallback(AvatarTableViewCell* cell) { selectAvatar(cell->getAvatarId()); }
    void onDoneButtonPress();
    void onContinueChange(int tag);
    void onNickChange(const GameServer::rttiMsg& envelope);
    /// The cross and the refusal's words, as the server's verdict shows them.
    void showRefusal(cm::ErrorCodes code);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    size_t numberOfCellsInTableView(engine::TableView*) override { return avatarCells_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;

    engine::Ref<engine::Label> inputNickHead_;
    engine::Ref<engine::Label> choseAvatar_;
    engine::Ref<engine::Label> changePrice_;
    engine::Ref<engine::Label> changeNickDescr_;
    engine::Ref<engine::SystemLabel> errorLabel_;
    engine::Ref<engine::Layer> nickTextinputLayer_;
    engine::Ref<engine::Layer> priceLayer_;
    engine::Ref<engine::Layer> tableViewBg_;
    engine::Ref<engine::Button> doneButton_;
    engine::Ref<engine::Sprite> nickCheck_;
    engine::Ref<CheckBox> shareCheckBox_;
    engine::Ref<engine::EditBox> nickTextinput_;
    engine::Ref<stubEditBoxDelegate> editBoxProxy_;

    std::vector<engine::Ref<AvatarTableViewCell>> avatarCells_;
    int64_t chosenAvatarId_ = AvatarTableViewCell::kNoAvatar;
    std::string chosenAvatarAddress_;

    engine::Weak<AdvancedWindow> infoWindow_;
    /// Null once the window is closed.
    engine::Ref<GraphicUtils::ModalView> modalView_;
    engine::Invocation closeCallback_;
    engine::Invocation shopCallback_;
    bool done_ = false;
};
