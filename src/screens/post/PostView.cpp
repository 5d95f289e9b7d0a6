/*
 * Runs the mail: tabs for letters, battles, events, favourites, the revenge book and promo codes,
 * all sharing currentTab_. LOAD builds the view, settles the first tab and joins the post office's
 * delegates; openWindow then frames it, and loadDetails fills it. A tab press or a new letter goes
 * through loadDetails again, which refills one list, shows that tab's controls and refits the
 * frame. Buttons on rows mostly send commands and leave the rows alone; the lists change when the
 * post office calls onPostRecived, onPostFavorited or onPostDeleted. Badges need parentWindow_, so
 * it has to be set before the first load.
 */
#include "screens/post/PostView.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "army_command.pb.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/MailCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/HudClearance.h"
#include "screens/post/NewLetterView.h"
#include "screens/post/PostViewLetterCell.h"
#include "screens/post/PostViewTable.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kNewLetterText{25066};
constexpr TextId kDeleteAllText{25069};
constexpr TextId kEmptyText{26324};
constexpr TextId kEmptyBookText{1066257};
constexpr TextId kCountText{24960};
constexpr TextId kBookCountText{1066275};
constexpr TextId kAddPlaceText{1066260};
constexpr TextId kPlaceHeadText{1066263};
// Touch priorities are offsets from one base. The new-letter window gets 75 and puts its modal
// view at 76, so both stay numerically below the mail's close button at 79 and its other buttons
// at 89.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;
constexpr int kNewLetterPriority = kFirstTouchPriority + 75;
// Handed to the alert and compared in onDeleteConfirmed, so the two uses must stay equal.
constexpr int kDeleteAllTag = 100;
constexpr int kLettersStatusBit = 0x80;
constexpr int kNoteLength = 140;
// Four characters allow a coordinate of up to 9999.
constexpr int kCoordinateLength = 4;
// Cells along one side of a jar. Integer division finds the jar of a cell: cell 457 lies in jar
// 45.
constexpr int kJarCells = 10;
constexpr engine::Color kInkColor{0, 0, 0};

// One entry of the tab column. `badge` tells whether the tab is added with a counter; only the
// tabs that loadDetails or setBadges give a number have it set.
struct TabInfo {
    int id;
    TextId label;
    const char* icon;
    bool badge;
};

// The tabs are added to the window in this order, which is independent of their ids.
constexpr std::array<TabInfo, 6> kTabs{{
    {PostView::kPromoCodesTab, TextId{42170233}, "icon_tab_promo_code.png", true},
    {PostView::kRevengeTab, TextId{1066226}, "ico_mail_revenge.png", false},
    {PostView::kBattlesTab, TextId{24654}, "icon_swords.png", true},
    {PostView::kLettersTab, TextId{24650}, "ico_mail_letter2.png", true},
    {PostView::kEventsTab, TextId{40108148}, "ico_event.png", true},
    {PostView::kFavoritesTab, TextId{24657}, "icon_tab_valor.png", false},
}};

PostOffice& postOffice() {
    return *Client::sharedInstance()->getPostOffice();
}

// Gives each letter exactly one home tab, used both for listing and for unread counts. Types not
// named here, such as GIFT_FRIEND, fall to the events. Favourites, the revenge book and promo
// codes are never returned, as no letter type belongs to them.
int groupTabOf(go::LetterType type) {
    switch (type) {
    case go::PRIVATE:
    case go::GUILD_NEWSLETTER:
        return PostView::kLettersTab;
    case go::BATTLE:
        return PostView::kBattlesTab;
    default:
        return PostView::kEventsTab;
    }
}

}  // namespace

// Returns a view with its tab chosen but no rows yet: the caller still has to frame it and call
// loadDetails. openWindow shows the order.
PostView* PostView::LOAD(int startTab) {
    auto* view = loadLayout<PostView>("PostView");
    postOffice().addDelegate(view);
    const PostOffice::Letters& letters = postOffice().getLetters();
    int tab = startTab;
    // kNewestTab is a request, not a tab, and must be resolved before currentTab_ is set. The last
    // entry of the letters decides: if it is of type BATTLE, the mail opens on the battles. An
    // empty mailbox opens on the letters.
    if (startTab == kNewestTab && !letters.empty()) {
        tab = groupTabOf(letters.rbegin()->second->getLetterType());
        GameNotificationCenter* notices = Client::sharedInstance()->getGameNotificationCenter();
        // Notices are withdrawn only when the newest letter chose the tab. A caller that names a
        // tab leaves them standing.
        if (tab == kBattlesTab) {
            for (const NoticeType notice : {NT_BATTLE_LOSE, NT_BATTLE_WIN, NT_BATTLE_NOFIGHT}) {
                notices->delNotice(notice);
            }
        } else if (tab == kEventsTab) {
            notices->delNotice(NT_EXPEDITION_LETTERS);
        }
    } else if (startTab == kNewestTab) {
        tab = kLettersTab;
    }
    view->tableLayer_->setDelegate(view);
    view->revengetableLayer_->setDelegate(view);
    view->currentTab_ = tab;
    SoundMgr::sharedInstance()->playEffect(Sounds::Mailbox);
    return view;
}

void PostView::addTabs(AdvancedWindow* window, PostView* view) {
    // Six tabs are wider than a phone in a row.
    window->setTabType(advancedWindow::TAB_LEFT);
    const engine::Invocation onTab(view, &PostView::onTabButtonPress);
    for (const TabInfo& tab : kTabs) {
        window->addTab(onTab, tab.id, locString(tab.label), tab.icon, tab.badge, false);
    }
}

void PostView::keepTabsBesideHud(AdvancedWindow& window) {
    // On a narrow screen the tabs would cover the event buttons and mix their badges with the buttons' own.
    constexpr float kHudColumnEdge = 8 + 96 + 8;  // the column of event buttons, and a gap
    constexpr float kScreenMargin = 8;
    const float screen = engine::Director::instance().visibleSize().width;
    const float width = window.contentSize().width;
    // Enough room beside a centred window, or no width to divide by, leaves it where it is. The
    // test uses the full width, before any scaling.
    if ((screen - width) / 2 >= kHudColumnEdge || width <= 0) {
        return;
    }
    // A window that the scene has already made smaller to keep it clear of the counters stays so.
    const float scale = std::min(window.scale(), (screen - kHudColumnEdge - kScreenMargin) / width);
    // Example: a screen 1000 wide and a centred window 880 wide leave 60 on each side, less than
    // the 112 needed. The scale is at most (1000 - 112 - 8) / 880 = 1, and the window moves right
    // by 112 + 440 - 500 = 52. Its edges then stand at 112 and 992, which leaves the margin of 8.
    window.setScale(scale);
    window.setPositionX(window.position().x + kHudColumnEdge + scale * width / 2 - screen / 2);
}

// Opens the mail as a window of its own, with the view itself answering the reply and action
// callbacks. A caller that uses LOAD directly has to supply its own.
AdvancedWindow* PostView::openWindow(int startTab) {
    PostView* view = LOAD(startTab);
    view->setPosition({});
    view->setReplyCallback({view, &PostView::onReplyButtonPress});
    view->setActionCallback({view, &PostView::onActionButtonPress});
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    window->setHeaderIcon("icon_mail.png");
    window->getCloseButton()->addHandler(view, &PostView::onCloseWindow);
    window->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    addTabs(window, view);
    window->setTab(view->getCurrentTab());
    view->ownWindow_ = window;
    // Must precede loadDetails, which skips every badge while parentWindow_ is null.
    view->setParentWindow(window);
    view->loadDetails(false);
    view->markAsReadCurrentTab();
    WindowManagerOld::current().showWindow(window, true);
    // Comes after showWindow, because it starts from the scale and position that the window has
    // once it is in the scene.
    keepTabsBesideHud(*window);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStatePost, view);
    TutorialLayer::sharedController()->playTutorial();
    return window;
}

// Undoes the addDelegate of LOAD, so that the post office no longer calls a view that is going
// away. The input delegates are let go through safeDelete, as NewLetterView does with its own.
PostView::~PostView() {
    postOffice().removeDelegate(this);
    for (const auto& delegate : inputDelegates_) {
        delegate->safeDelete();
    }
}

// The strings are names used by the layout, so renaming a member here does not rename it there;
// "swithTab" has to keep its spelling.
void PostView::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("labelInbox", labelInbox_);
    layout.member("newLetterButton", newLetterButton_);
    layout.member("deleteAllButton", deleteAllButton_);
    layout.member("labelEmptyTable", labelEmptyTable_);
    layout.member("revengetableLayer", revengetableLayer_);
    layout.member("revengeControlLayer", revengeControlLayer_);
    layout.member("addRevengeButton", addRevengeButton_);
    layout.member("revengeXinputLayer", revengeXinputLayer_);
    layout.member("revengeYinputLayer", revengeYinputLayer_);
    layout.member("revengeTextinputLayer", revengeTextinputLayer_);
    layout.member("revengeTextHead", revengeTextHead_);
    layout.member("promoCodesTable", promoCodesTable_);
    layout.selector("onNewLetterButtonPress", &PostView::onNewLetterButtonPress);
    layout.selector("onDeleteAllButtonPress", &PostView::onDeleteAllButtonPress);
    layout.selector("onAddRevengeButtonPress", &PostView::onAddRevengeButtonPress);
    layout.selector("swithTab", &PostView::onTabButtonPress);
}

// Runs on members that bind has filled: the buttons, holders and labels are used here without a
// check for null.
void PostView::onLayoutLoaded() {
    if ((Client::sharedInstance()->getUser().status() & kLettersStatusBit) == 0) {
        newLetterButton_->setVisible(false);
    }
    for (engine::Button* button : {newLetterButton_.get(), deleteAllButton_.get(), addRevengeButton_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    setMessageFilter(true);
    // Each setSelector pairs one server message with its handler. A new message needs its own line
    // here to reach this view.
    Router::sharedInstance()->addListener(this);
    setSelector(proto::RevengeBookList, &PostView::onRevengeBookList);
    setSelector(proto::RevengeBookUpdate, &PostView::onRevengeBookUpdate);
    setSelector(proto::RevengeBookDelete, &PostView::onRevengeBookDelete);
    setSelector(proto::PODelete, &PostView::onPODelete);
    createRevengeInputs();
    newLetterButton_->setVisible(true);
    newLetterButton_->setTitleFont(fonts::kLargeShadow);
    newLetterButton_->setTitle(locString(kNewLetterText));
    deleteAllButton_->setTitleFont(fonts::kLargeShadow);
    deleteAllButton_->setTitle(locString(kDeleteAllText));
    labelEmptyTable_->setText(locString(kEmptyText));
    // The gifts' page stands over the letters' lists, its heads above its own list: where the mail grows, it grows at
    // its list's top, so that its heads and rows rise with the top edge rather than leave a bare band above them.
    hudClearance::growsAtItsOwnLine(*promoCodesTable_, *promoCodesTable_->getTable());
}

void PostView::createRevengeInputs() {
    revengeText_ = createInput(revengeTextinputLayer_, engine::EditBox::ReturnKind::Done, kNoteLength);
    revengeX_ = createInput(revengeXinputLayer_, engine::EditBox::ReturnKind::Done, kCoordinateLength);
    revengeY_ = createInput(revengeYinputLayer_, engine::EditBox::ReturnKind::Send, kCoordinateLength);
    addRevengeButton_->setTouchPriority(kButtonPriority);
    addRevengeButton_->setTitleFont(fonts::kLargeShadow);
    addRevengeButton_->setTitle(locString(kAddPlaceText));
    revengeTextHead_->setText(locString(kPlaceHeadText));
}

// The holder keeps the box as its child, and the returned pointer is for reading and filling it.
// The stub delegate is kept in inputDelegates_ until the destructor, so a box made any other way
// would miss that release.
engine::EditBox* PostView::createInput(engine::Layer* holder, engine::EditBox::ReturnKind returnKind, int maxLength) {
    const engine::Size size = holder->contentSize();
    auto* box = engine::create<engine::EditBox>(engine::Size{size.width, size.height - scaled(2)},
                                                ContentManager::current().scale9Sprite("white_field.png"));
    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    box->setFont("Tahoma", fonts::kTypedSize);
    box->setAnchor({});
    box->setPosition({});
    box->setFontColor(kInkColor);
    box->setTouchPriority(kButtonPriority);
    box->setReturnKind(returnKind);
    box->setMaxLength(maxLength);
    holder->addChild(box);
    inputDelegates_.emplace_back(stubEditBoxDelegate::createTS(nullptr, box));
    return box;
}

// Brings everything on screen in line with currentTab_. onPostRecived passes true, so the list
// keeps its rows and place; opening the mail or choosing a tab passes false and builds the list
// anew. Whether rows were out of sight is asked first, because loading changes the answer.
void PostView::loadDetails(bool keepRows) {
    // A list with rows out of sight keeps the rows that it shows as a letter comes, and so the mail keeps its size.
    const bool rowsStay = keepRows && !(currentTab_ == kRevengeTab ? revengetableLayer_ : tableLayer_)->showsAllRows();
    updateInboxCounter();
    if (currentTab_ == kRevengeTab) {
        loadRevengeBook(keepRows);
    } else {
        loadLetters(keepRows);
    }
    // Has to follow the loading: both loaders set the visibility of the empty-list label, and
    // showControls hides it again on the promo tab.
    showControls();
    if (parentWindow_) {
        // Asked for after showControls, which on the promo tab has just renewed the time at which
        // the gifts were seen.
        parentWindow_->setCountFotTab(kPromoCodesTab, postOffice().getNewPromoCodesCount());
    }
    // A tab chosen or rows come after the mail was placed may need more of a tall screen than the rows it opened with,
    // or less: a tab of few rows would stand over a bare well in a frame that another tab made taller. It grows only
    // downward, its top and tabs where the player is about to tap them.
    if (!rowsStay) {
        // Skipped when a letter joins a list that already scrolls, since its frame need not
        // change. A list that showed all its rows is fitted again, as one more row may need more
        // height.
        hudClearance::fitToRows(*this);
    }
}

// Lists the letters of the current tab and counts the unread ones of all three groups in the same
// pass. It only adds rows: a deleted letter leaves through onPostDeleted.
void PostView::loadLetters(bool keepRows) {
    // Mends a list that jumped to its top as a letter came: the rows that it holds stay, and only new letters join.
    if (!keepRows) {
        tableLayer_->clearTable();
    }
    // Both lists stay visible on the letter tabs, so the one not in use is emptied instead of
    // hidden.
    revengetableLayer_->clearTable();
    labelEmptyTable_->setText(locString(kEmptyText));
    revengeControlLayer_->setVisible(false);
    // Starts with a zero for each group, so that a tab whose last unread letter is gone has its
    // badge set to 0 and not left at the old number.
    std::map<int, int> unread{{kLettersTab, 0}, {kBattlesTab, 0}, {kEventsTab, 0}};
    for (const auto& [id, letter] : postOffice().getLetters()) {
        // A favourite is listed on two tabs but counted on one: an unread battle report marked as
        // favourite raises the battles' badge, even while the favourites are open.
        const int group = groupTabOf(letter->getLetterType());
        const bool shown = currentTab_ == group || (currentTab_ == kFavoritesTab && letter->isFavorite());
        // A letter listed already still counts on its tab's badge.
        if (!letter->isRead()) {
            ++unread[group];
        }
        // With keepRows, letters 5 and 6 already listed are passed over and only a new 7 gets a
        // row. On the promo tab nothing matches, so the list ends up empty.
        if (!shown || tableLayer_->getCellById(id)) {
            continue;
        }
        auto* row = engine::create<PostViewLetterCell>();
        row->setCellSize(PostViewTable::letterRowSize(letter.get()));
        row->setTarget(this);
        row->setLetter(letter.get());
        if (keepRows) {
            tableLayer_->addCell(row);
        } else {
            tableLayer_->appendCell(row);
        }
    }
    setBadges(unread);
    tableLayer_->updateTable(false);
    labelEmptyTable_->setVisible(tableLayer_->getCellCount() == 0);
}

// Sets just the tabs named in the map; others keep their number. Without a window there are no
// tabs to mark, and the call does nothing.
void PostView::setBadges(const std::map<int, int>& unread) {
    if (!parentWindow_) {
        return;
    }
    for (const auto& [tab, count] : unread) {
        parentWindow_->setCountFotTab(tab, count);
    }
}

// The counterpart of loadLetters for saved places: rows carry a record instead of a letter, which
// is why the row handlers check getLetter before using it.
void PostView::loadRevengeBook(bool keepRows) {
    labelEmptyTable_->setText(locString(kEmptyBookText));
    revengeControlLayer_->setVisible(true);
    // Emptied because showControls leaves this list visible on the revenge tab, where old letters
    // would lie over the places.
    tableLayer_->clearTable();
    // Mends a book that jumped to its top as a letter came: its rows stay, and only places new to it join them.
    if (!keepRows) {
        revengetableLayer_->clearTable();
    }
    for (const auto& [id, record] : postOffice().getRevengeBook()) {
        if (revengetableLayer_->getCellById(id)) {
            continue;
        }
        auto* row = engine::create<PostViewLetterCell>();
        row->setTarget(this);
        // A row as large as its card: 512 by 133 times the scale is wider than the list and leaves gaps between cards.
        row->setCellSize(postRowSize());
        row->setRecord(record);
        if (keepRows) {
            revengetableLayer_->addCell(row);
        } else {
            revengetableLayer_->appendCell(row);
        }
    }
    labelEmptyTable_->setVisible(revengetableLayer_->getCellCount() == 0);
    revengetableLayer_->updateTable(false);
}

// Hides all the controls that differ between tabs, then shows those of the current one. A control
// added for one tab must join the list below, or it stays on screen after a change of tab.
void PostView::showControls() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{newLetterButton_, deleteAllButton_, labelInbox_,
                                                                   revengeControlLayer_, promoCodesTable_}) {
        node->setVisible(false);
    }
    tableLayer_->setVisible(true);
    switch (currentTab_) {
    case kLettersTab:
        // The letters have all that the other mail tabs have, and the new-letter button besides.
        newLetterButton_->setVisible(true);
        [[fallthrough]];
    case kBattlesTab:
    case kFavoritesTab:
    case kEventsTab:
        deleteAllButton_->setVisible(true);
        labelInbox_->setVisible(true);
        break;
    case kRevengeTab:
        revengeControlLayer_->setVisible(true);
        break;
    case kPromoCodesTab:
        promoCodesTable_->setVisible(true);
        tableLayer_->setVisible(false);
        labelEmptyTable_->setVisible(false);
        // Only sets the time in memory. After a tab press it is stored by markAsRead, which saves
        // the client data for every tab, including those without a time of their own.
        Client::sharedInstance()->getClientData().set_giftsseentime(ProcessCenter::now());
        break;
    default:
        break;
    }
}

// The promo tab has no case and leaves the old text, as showControls hides the label there.
void PostView::updateInboxCounter() {
    const PostOffice& office = postOffice();
    switch (currentTab_) {
    case kLettersTab:
        labelInbox_->setText(formatText(locString(kCountText), office.getPrivateCount()));
        break;
    case kBattlesTab:
        labelInbox_->setText(formatText(locString(kCountText), office.getBattleCount()));
        break;
    case kFavoritesTab:
        labelInbox_->setText(formatText(locString(kCountText), office.getFavoriteCount()));
        break;
    case kEventsTab:
        labelInbox_->setText(formatText(locString(kCountText), office.getSystemCount()));
        break;
    case kRevengeTab:
        labelInbox_->setText(formatText(locString(kBookCountText),
                                        static_cast<int>(postOffice().getRevengeBook().size()),
                                        static_cast<int>(PostOffice::kRevengeBookSize)));
        break;
    default:
        break;
    }
}

// Stamps the tab with the current time, then saves and tells the post office, in that order, so
// that whoever reacts to the change finds the new time. Favourites, the revenge book and promo
// codes have no stamp here.
void PostView::markAsRead(int tab) {
    pb::client::Data& data = Client::sharedInstance()->getClientData();
    const int64_t now = ProcessCenter::now();
    switch (tab) {
    case kLettersTab:
        data.set_pmviewedms(now);
        break;
    case kBattlesTab:
        data.set_battlesviewedms(now);
        break;
    case kEventsTab:
        data.set_gmviewedms(now);
        break;
    default:
        break;
    }
    Client::sharedInstance()->saveClientData();
    postOffice().onPostChanged();
}

// Takes either a tab of the window or a boxed tab id, so that code can choose a tab without a real
// press.
void PostView::onTabButtonPress(engine::Object* sender) {
    const auto* tab = dynamic_cast<AdvancedWindowTab*>(sender);
    if (parentWindow_) {
        // The badges are cleared first; on a tab that lists letters, loadLetters then counts them
        // afresh.
        setBadges({{kLettersTab, 0}, {kBattlesTab, 0}, {kEventsTab, 0}});
    }
    const int pressed = tab ? tab->getTabId() : engine::unbox<int>(sender);
    if (pressed < kLettersTab || pressed > kPromoCodesTab) {
        return;
    }
    currentTab_ = pressed;
    if (pressed == kRevengeTab) {
        // Asks the server for the book; the rows drawn next are those that the post office holds
        // at that moment.
        gameCommand::RevengeBookList::create()->execute(false);
    }
    loadDetails(false);
    tableLayer_->updateTable(false);
    revengetableLayer_->updateTable(false);
    // Comes last, so the rows and badges are built before the tab is stamped as read. openWindow
    // keeps the same order.
    markAsRead(pressed);
}

void PostView::onNewLetterButtonPress() {
    NewLetterView::createWithId(NewLetterView::kTypedRecipient, kNewLetterPriority);
}

// A friend's gift goes to whoever opened the mail, through the callback. Any other letter opens a
// private letter to its sender, whose id is known, so the nickname box stays hidden.
void PostView::onReply(PostViewLetterCell* cell) {
    const mclient::Letter* letter = cell->getLetter();
    if (letter && letter->getLetterType() == go::GIFT_FRIEND) {
        replyCallback_.invoke(cell);
    } else if (letter) {
        NewLetterView::createWithId(letter->getSenderId(), kNewLetterPriority);
    }
}

void PostView::onReplyButtonPress(engine::Object* sender) {
    const auto* cell = dynamic_cast<PostViewLetterCell*>(sender);
    if (cell && cell->getLetter() && cell->getLetter()->getLetterType() == go::GIFT_FRIEND) {
        LoadingView::showLoading(loadingScreen::CITY, loadingScreen::CITY_LOOK, nullptr, {}, cm::DIAMOND);
    }
}

// Answers the action callback when openWindow opened the mail. Senders that are not rows, and rows
// that hold anything but a friend's gift, are ignored.
void PostView::onActionButtonPress(engine::Object* sender) {
    const auto* cell = dynamic_cast<PostViewLetterCell*>(sender);
    if (cell && cell->getLetter() && cell->getLetter()->getLetterType() == go::GIFT_FRIEND) {
        // The army centre opens in the newer window layer, beneath this one: the mail gives way to it.
        engine::Ref<PostView> keep(this);
        // Removing the window may release the last other hold on this view; `keep` holds it until
        // the state has been switched.
        onCloseWindow();
        LoadingView::switchState(loadingScreen::ATTACK_NOTICE);
    }
}

// Opens the replay only if the letter's data parses as a battle result and a replay view could be
// made from it; otherwise the press has no effect.
void PostView::onOpenFight(PostViewLetterCell* cell) {
    proto::FightEnd_ntfc_task task;
    if (cell && cell->getLetter() && task.ParseFromString(cell->getLetter()->getDATA())) {
        if (ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithUrl(task)) {
            replay->setPostView(this);
        }
    }
}

void PostView::onFavorite(PostViewLetterCell* cell) {
    if (cell->getLetter()) {
        // Sends the opposite of what the row shows now. The row itself changes in onPostFavorited,
        // so it does not run ahead of the post office.
        gameCommand::POFavorite::create({cell->getLetter()->getId()}, !cell->isFavorited())->execute(false);
    }
}

// Only sends the command. A letter's row stays until onPostDeleted removes it.
void PostView::onDelete(PostViewLetterCell* cell) {
    if (currentTab_ == kRevengeTab) {
        gameCommand::RevengeBookDelete::create(cell->getRecord().id())->execute(false);
    } else if (cell->getLetter()) {
        gameCommand::PODelete::create(cell->getLetter()->getId())->execute(false);
    }
}

// Closes the mail and opens the map on the enemy's place: the saved cell of a record, or the
// attacker's cell from a battle report.
void PostView::onRevenge(PostViewLetterCell* cell) {
    // The close callback frees the row.
    int x = 0;
    int y = 0;
    if (currentTab_ == kRevengeTab) {
        x = cell->getRecord().x();
        y = cell->getRecord().y();
    } else if (cell->getLetter()) {
        proto::FightEnd_ntfc_task report;
        // The partial parse accepts a report that lacks required fields, since only the two
        // coordinates are read from it.
        report.ParsePartialFromString(cell->getLetter()->getDATA());
        x = report.attackerdata().wx();
        y = report.attackerdata().wy();
    }
    engine::Ref<PostView> keep(this);
    // Both coordinates are copied before this call, as `cell` must not be touched after it. `keep`
    // holds the view itself until the method ends.
    closeCallback_.invoke(this);
    // The command names the jar while the point keeps the exact cell: for cell 457, 123 the map
    // loads jar 45, 12 and is given 457, 123 to look at.
    LoadingView::showLoading(loadingScreen::MAP, loadingScreen::LOOK,
                             gameCommand::GetJarData::create(x / kJarCells, y / kJarCells, nullptr),
                             {static_cast<float>(x), static_cast<float>(y)}, cm::DIAMOND);
}

void PostView::onUpdateRequest(PostViewLetterCell*) {
    tableLayer_->updateTable(false);
}

void PostView::onDeleteAllButtonPress() {
    AlertBoxView::showAlertDefault(AlertPreset::DeleteAllLetters, {this, &PostView::onDeleteConfirmed}, kDeleteAllTag);
}

// Any other tag means that nothing is deleted. Letters go in one command holding the ids listed on
// the current tab, so on the favourites only favourites are deleted. Places have no such joint
// command here and are sent one by one.
void PostView::onDeleteConfirmed(int tag) {
    if (tag != kDeleteAllTag) {
        return;
    }
    if (currentTab_ == kRevengeTab) {
        for (const auto& [id, record] : postOffice().getRevengeBook()) {
            gameCommand::RevengeBookDelete::create(id)->execute(false);
        }
    } else {
        gameCommand::PODelete::create(tableLayer_->getAllCellIds())->execute(false);
    }
}

// Closes only the window that openWindow made. While ownWindow_ is null, or once that window is
// gone, it does nothing.
void PostView::onCloseWindow() {
    if (AdvancedWindow* window = ownWindow_.get()) {
        window->removeFromParent();
    }
}

// The new letter itself is not used: loadLetters finds it as the one without a row and recounts
// the badges.
void PostView::onPostRecived(mclient::Letter*) {
    loadDetails(true);
}

// The counter is renewed even when the letter has no row, as it may be listed on another tab. A
// row goes away only on the favourites tab, when its mark is taken off; elsewhere just the mark
// changes.
void PostView::onPostFavorited(mclient::Letter* letter) {
    updateInboxCounter();
    PostViewLetterCell* row = tableLayer_->getCellById(letter->getId());
    if (!row) {
        return;
    }
    row->favoriteCell(letter->isFavorite());
    if (!letter->isFavorite() && currentTab_ == kFavoritesTab) {
        tableLayer_->removeCell(row);
        labelEmptyTable_->setVisible(tableLayer_->getCellCount() == 0);
    }
}

void PostView::onPostDeleted(mclient::Letter* letter) {
    updateInboxCounter();
    if (PostViewLetterCell* row = tableLayer_->getCellById(letter->getId())) {
        // Must come before the row is removed, while the letter is known to belong to this tab. An
        // unread letter lowers the badge from 3 to 2, and a badge already cleared stays at 0. The
        // favourites are left out, since their letters are counted on other tabs.
        if (!letter->isRead() && currentTab_ != kFavoritesTab && parentWindow_) {
            parentWindow_->setCountFotTab(currentTab_, std::max(0, parentWindow_->getCountForTab(currentTab_) - 1));
        }
        tableLayer_->removeCell(row);
    }
    labelEmptyTable_->setVisible(tableLayer_->getCellCount() == 0);
}

// Passes the row on to the opener's callback; after openWindow that is onActionButtonPress.
void PostView::onAction(PostViewLetterCell* cell) {
    actionCallback_.invoke(cell);
}
