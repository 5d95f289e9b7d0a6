#pragma once

#include <map>

#include "engine/base/Invocation.h"
#include "engine/control/EditBox.h"
#include "engine/layout/Binder.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class AdvancedWindow;
class PostViewLetterCell;
class PostViewTable;
class PromoCodesTable;
class stubEditBoxDelegate;

/// The player's mailbox: letters, battle reports, favourites, the revenge book, events and promo codes, each on a
/// tab, with unread badges on the frame that holds it. Its opener frames it and answers its callbacks.
class PostView : public Router::RouterListener, public engine::LayoutOwner, public PostOfficeProtocol {
public:
    bool init() override { return true; }
    enum PostTab {
        kLettersTab = 1,
        kBattlesTab = 2,
        kFavoritesTab = 3,
        kRevengeTab = 4,
        kEventsTab = 5,
        kPromoCodesTab = 6,
        /// Not a tab: that of the newest letter.
        kNewestTab = 10,
    };

    /// Builds the content without filling it.
    static PostView* LOAD(int startTab);
    /// Frames the content, fills it and shows it.
    static AdvancedWindow* openWindow(int startTab);
    /// The tabs of the frame, in their order.
    static void addTabs(AdvancedWindow* window, PostView* view);
    /// Shrinks and moves a placed window right until its tabs clear the HUD's column of event buttons.
    static void keepTabsBesideHud(AdvancedWindow& window);

    ~PostView() override;

    void loadDetails(bool keepRows);
    void updateInboxCounter();
    void markAsRead(int tab);
    void markAsReadCurrentTab() { markAsRead(currentTab_); }

    int getCurrentTab() const { return currentTab_; }
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void setReplyCallback(engine::Invocation callback) { replyCallback_ = std::move(callback); }
    void setActionCallback(engine::Invocation callback) { actionCallback_ = std::move(callback); }
    AdvancedWindow* getParentWindow() const { return parentWindow_; }
    /// The list of letters and reports.
    PostViewTable* getLetterTable() const { return tableLayer_; }
    void setParentWindow(AdvancedWindow* window) { parentWindow_ = window; }
    engine::EditBox* getRevengeXinput() const { return revengeX_; }
    engine::EditBox* getRevengeYinput() const { return revengeY_; }
    engine::EditBox* getRevengeTextinput() const { return revengeText_; }

    void onTabButtonPress(engine::Object* sender);

    // The rows' buttons.
    void onReply(PostViewLetterCell* cell);
    void onShare(PostViewLetterCell*) {}
    void onOpenFight(PostViewLetterCell* cell);
    void onDelete(PostViewLetterCell* cell);
    void onFavorite(PostViewLetterCell* cell);
    void onRevenge(PostViewLetterCell* cell);
    void onEdit(PostViewLetterCell*) {}
    void onAction(PostViewLetterCell* cell);
    void onUpdateRequest(PostViewLetterCell* cell);

    void onPostRecived(mclient::Letter* letter) override;
    void onPostDeleted(mclient::Letter* letter) override;
    void onPostFavorited(mclient::Letter* letter) override;

    void onNewLetterButtonPress();
    void onDeleteAllButtonPress();
    void onAddRevengeButtonPress();
    void onDeleteConfirmed(int tag);
    void onCloseWindow();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void createRevengeInputs();
    engine::EditBox* createInput(engine::Layer* holder, engine::EditBox::ReturnKind returnKind, int maxLength);
    void clearRevengeInputs();
    void loadRevengeBook(bool keepRows);
    void loadLetters(bool keepRows);
    void showControls();
    void setBadges(const std::map<int, int>& unread);
    void onReplyButtonPress(engine::Object* sender);
    void onActionButtonPress(engine::Object* sender);
    void onPODelete(const GameServer::rttiMsg&) { loadDetails(false); }
    void onRevengeBookList(const GameServer::rttiMsg& envelope);
    void onRevengeBookUpdate(const GameServer::rttiMsg& envelope);
    void onRevengeBookDelete(const GameServer::rttiMsg& envelope);

    engine::Ref<PostViewTable> tableLayer_;
    engine::Ref<engine::Label> labelInbox_;
    engine::Ref<engine::Button> newLetterButton_;
    engine::Ref<engine::Button> deleteAllButton_;
    engine::Ref<engine::Label> labelEmptyTable_;
    int currentTab_ = kLettersTab;
    engine::Invocation closeCallback_;
    engine::Invocation replyCallback_;
    engine::Invocation actionCallback_;
    engine::Ref<PostViewTable> revengetableLayer_;
    engine::Ref<engine::Layer> revengeControlLayer_;
    engine::Ref<engine::Button> addRevengeButton_;
    engine::Ref<engine::Layer> revengeXinputLayer_;
    engine::Ref<engine::Layer> revengeYinputLayer_;
    engine::Ref<engine::Layer> revengeTextinputLayer_;
    engine::Ref<engine::Label> revengeTextHead_;
    AdvancedWindow* parentWindow_ = nullptr;
    engine::Ref<engine::EditBox> revengeX_;
    engine::Ref<engine::EditBox> revengeY_;
    engine::Ref<engine::EditBox> revengeText_;
    engine::Weak<AdvancedWindow> ownWindow_;
    engine::Ref<PromoCodesTable> promoCodesTable_;
    std::vector<engine::Ref<stubEditBoxDelegate>> inputDelegates_;
};
