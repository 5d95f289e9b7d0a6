#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chat.pb.h"

#include "engine/control/EditBox.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/net/Router.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "screens/chat/ScoldingFilter.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/input/DropDownMenu.h"

class ChatViewTable;
class stubEditBoxDelegate;

namespace engine {
class Button;
class Label;
class NineSlice;
}  // namespace engine

/// Tells the chat window that the player chose another private partner.
class ChatSwitcherController : public DropDownMenuControllerAbstract {
public:
    using DropDownMenuControllerAbstract::DropDownMenuControllerAbstract;

    engine::Signal<> switched;

private:
    void processingChangeSelectedItem() override { switched.emit(); }
};

/// The chat: a tab per channel (local chat by language, clan, events, private), the messages of the open tab, and the
/// input that sends the player's messages after the word filter. The chat model keeps the messages; this shows them.
class ChatView : public Router::RouterListener,
                 public engine::LayoutOwner,
                 public engine::EditBoxDelegate,
                 public Router::ChatListener,
                 public ChatDelegate,
                 public ChatServerStateListenerI,
                 public MyGuildChangeListener,
                 public TextureWindowLayer {
public:
    enum ChatTab {
        kNoTab = 0,
        kOtherLanguagesTab = 1,
        kLanguageTab = 2,
        kClanTab = 3,
        kWorldTab = 6,
        kEventsTab = 7,
        kRussianTab = 8,
        kEnglishTab = 9,
        kUkrainianTab = 10,
        kPrivateTab = 11,
    };
    static constexpr size_t kShownMessages = 50;
    static constexpr size_t kShownPartners = 10;
    static constexpr int kMaxLength = 280;

    static ChatView* load();
    /// What the city's and the map's chat states open: the start text in the input, on the tab given (0 for the
    /// local chat of the interface language).
    static ChatView* openWith(const std::string& text, int tab);
    /// The local tab of the interface language in place of tab 2; any other tab as it is.
    static int convertChatTab(int tab);
    /// The tab that shows messages of the type, or 0.
    static int tabOfRecipientType(cd::RecipientType type);
    /// Newest first: the later post time, and at equal times the higher id.
    static bool msgsort(const cd::ChatMessage& a, const cd::ChatMessage& b);

    ~ChatView() override;

    void switchTab(int tab);
    void setText(const std::string& text);
    /// Puts "@nick:" (private) or "#nick:" into the input and opens the keyboard.
    void setReNick(const std::string& nick, bool isPrivate);
    void switchToPrivate(const std::string& nick);
    void privateChatSwitch();
    void addToBlackList(int64_t userId);
    void addToAbuseList(int64_t userId);

    ChatViewTable* getTable() const { return tableLayer_; }
    int getCurrentTab() const { return currentTab_; }
    bool isConnected() const { return connected_; }
    engine::EditBox* getEditBox() const { return editBox_; }

    void onMessageRecieved(long requestNumber, const ChatServer::rttiMsg& envelope) override;
    /// Builds the list when there is none yet; otherwise adds the new rows where they belong, so that a player who
    /// has scrolled back keeps the rows in view, and one at the newest row follows the new ones.
    void recievedNewMessages() override;
    void reloadMessageByReqNum(int requestNumber, cd::ChatMessage message) override;
    void onChatServerStateChange(const char* text) override;
    void onMyGuildChange() override;
    void editBoxReturn(engine::EditBox*) override { prepareMessage(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void openFunc();
    engine::Button* getButtonByTag(int tab) const;
    void onSectionButtonPress(engine::Node* sender);
    void changeStateButton(engine::Button* button, bool selected);
    void placeTable(bool belowPartners);
    void layOutTabs();
    void updateInputElementsVisibility();
    void loadDetails(bool rebuild);
    void showRow(const cd::ChatMessage& message, int requestNumber);
    void updateTitleButton();
    std::string tabTitle(TextId text, int count) const;
    void prepareMessage();
    void sendMessage(cd::ChatMessage message);
    void finishSend();
    void onSendButtonPress() { prepareMessage(); }
    void onPrivateButtonPress();
    void onButtonSmilePress();
    void buildSmileys();
    void onButtonChooseSmilePress(engine::Node* sender);
    void closeSmileys();
    void updatePrivateChatSwitcherItemVectorData();
    void refreshPrivateChatSwitcherData();
    void updateConnected();
    void onGuildSendArmyHelp(const GameServer::rttiMsg& envelope);

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Button> localButton_;
    engine::Ref<engine::Button> clanButton_;
    engine::Ref<engine::Button> eventButton_;
    engine::Ref<engine::Button> localEngButton_;
    engine::Ref<engine::Button> localOtherButton_;
    engine::Ref<engine::Layer> privateLayer_;
    engine::Ref<engine::Button> privateChatButton_;
    engine::Ref<DropDownMenu> privateChatSwitcher_;
    engine::Ref<ChatViewTable> tableLayer_;
    /// The list's size in the layout, which every tab but the private one shows whole.
    engine::Size tableSize_;
    /// Where the tabs stand: from the left of the first to the list's right edge or the close button, each as wide as
    /// the first at most, with the gap that the layout leaves between the first two.
    float tabsLeft_ = 0;
    float tabsRight_ = 0;
    float tabWidth_ = 0;
    float tabGap_ = 0;
    engine::Ref<engine::Layer> inputLayer_;
    engine::Ref<engine::Button> sendButton_;
    engine::Ref<engine::Layer> bannerLayer_;
    engine::Ref<engine::Label> labelBanner_;
    /// Says what the events tab lists while it lists nothing.
    engine::Ref<engine::Label> labelEventsEmpty_;
    engine::Ref<engine::Button> privateButton_;
    engine::Ref<engine::Button> buttonSmile_;
    engine::Ref<engine::Node> nodeSmile_;
    engine::Ref<engine::NineSlice> spriteSmileBack_;
    engine::Ref<engine::Node> smileSprite_;

    bool smileysBuilt_ = false;
    engine::Ref<GraphicUtils::ModalView> smileModal_;
    int currentTab_ = kNoTab;
    /// The first switch is real even to the tab that `load` set.
    bool switched_ = false;
    int64_t localTitleText_ = 0;
    ScoldingFilter filter_;
    engine::Ref<engine::EditBox> editBox_;
    engine::Ref<stubEditBoxDelegate> editBoxProxy_;
    bool mayWriteToClan_ = false;
    bool connected_ = false;
    std::shared_ptr<DropDownMenuData> partners_;
    std::shared_ptr<ChatSwitcherController> partnerController_;
};
