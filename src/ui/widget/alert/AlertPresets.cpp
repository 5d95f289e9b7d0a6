/*
 * Holds the fixed table that says what each preset's alert is made of: picture, title, message,
 * buttons and the part that the caller's value and object play. The rows build their buttons with
 * green and blue and refine them by chained calls such as priced and untagged; find hands a row to
 * AlertBoxView::showAlertDefault, which makes the real alert from it. The table holds only text
 * ids and settings, so it needs neither loaded texts nor a scene. As green and blue are not
 * constexpr, the rows may be filled during static initialisation, and find must not be called from
 * another file's static initialiser.
 */
#include "ui/widget/alert/AlertPresets.h"

namespace alert_presets {
namespace {

using enum AlertBox::PicMessage;
using enum AlertPreset;

// No row marks this button as untagged, so pressing it reports the tag that the caller passed.
// Where a row has a second button, this one comes first, and AlertBox::placeButtons puts it on the
// left.
constexpr TextId kYes{12407};
// Untagged in every row that has it, so it reports 0. For StopProcess shown with tag 7, Yes
// reports 7, No reports 0 and the close control reports AlertBox::kCloseTag, -100. A caller that
// must tell the answers apart therefore needs a tag that is neither 0 nor -100.
constexpr TextId kNo{12411};
// The same id as kCloseDialogText in AlertBoxView.cpp. This button stands alone in its rows, and
// in some of them it is untagged: GloryNotReady shown with tag 5 still reports 0, so a handler
// there cannot wait for its own tag.
constexpr TextId kOk{40175125};
// Untagged wherever it stands, like kNo, but its colour varies: it is green beside a blue main
// button in StorageFullAtLimit and ReplaceBuff, and blue in the other rows. The tag, not the
// colour, tells a refusal from a consent.
constexpr TextId kCancel{11010};
// Its rows are all priced and share one message text. Only FinishResearch changes that text when
// the value is 0; the others keep it and merely show no price over the button.
constexpr TextId kSpeedUp{11007};
// ServerError leaves this button unpriced because its value is an error code: priced, a code of 12
// would stand over the button as a price of 12. The other rows with it are priced, so their
// callers must pass a value of 0 to show none.
constexpr TextId kTryAgain{31020989};
// Stands only in the title column, never on a button. Many unrelated presets share it, so another
// number here changes the heading of all of them.
constexpr TextId kAttention{1694298};
// The button itself only calls the handler and closes the alert, as any other does; leaving the
// game is up to the handler that the caller passes with WriteFailed or AccountBlocked.
constexpr TextId kExit{40003684};

// Sets only the title and the style; the other fields keep the defaults of ButtonRow until a
// chained call changes them. For green(kYes).priced(), a value of 50 shows 50 over the button and
// gives the handler a boxed 50. A value of 0 shows nothing, which is why plain notices can be
// priced too.
ButtonRow green(TextId title) {
    return {title, AlertBox::GREEN};
}

// Differs from green only in the pictures that AlertBox::button picks for the style. It says
// nothing about the button's role: the main button is blue in FinishBuilding and green in
// RemoveBuilding.
ButtonRow blue(TextId title) {
    return {title, AlertBox::BLUE};
}

// The texts are in assets/texts/alerts.tsv.
// clang-format off
const Row kRows[] = {
    {Confirm, PIC_NONE, 672276, 29802, {green(kYes).priced()}},
    {ConfirmCraft, PIC_NONE, kAttention, 43797683, {green(kYes).priced()}},
    {DiscardChanges, PIC_NONE, 43795705, 43795706, {green(kYes)}},
    {WatchAd, PIC_ALERT_05, 42333509, 42333515, {green(kYes).priced()}},
    {BuyMissingResources, PIC_ALERT_05, 1694324, 1694329, {green(kYes).priced()}},
    {NotEnoughDiamonds, PIC_ALERT_05, 10019516, 20115934, {green(kYes).priced()}, Extra::ObjectAsContent},
    {NotEnoughRubies, PIC_ALERT_06, 40320242, 40320245,
     {green(kYes).priced().icon("mini_gem_red.png")}, Extra::ObjectAsContent},
    {BuyMissingItems, PIC_ALERT_05, 40498421, 40498424,
     {green(kYes).priced().priceShiftedBy(45), blue(kNo).untagged()}, Extra::ObjectAsContent},
    {FinishResearch, PIC_ALERT_03, 1694310, 12445, {blue(kSpeedUp).priced()}, Extra::OtherMessageWhenFree},
    {StopProcess, PIC_ALERT_03, 10136629, 528962, {green(kYes).priced(), blue(kNo).untagged()}},
    {DismissUnits, PIC_ALERT_02, 1694335, 1694338, {green(kYes).priced(), blue(kNo).untagged()}},
    {CancelProcess, PIC_ALERT_05, kAttention, 28290, {green(kYes).priced(), blue(kNo).untagged()}},
    {SpeedUpMarch, PIC_ALERT_02, 1694313, 12445, {blue(kSpeedUp).priced()}},
    {ClanScouting, PIC_ALERT_02, 40320236, 1226077, {blue(34729).priced().icon("mini_gem_red.png")}},
    {AttackDropsShield, PIC_ALERT_05, 925587, 1694316, {green(kYes).withObject(), blue(kNo).untagged()}},
    {FreeWorker, PIC_ALERT_03, 1680716, 12445, {green(kSpeedUp).priced().withObject()}},
    {HireWorker, PIC_ALERT_03, 1680716, 40152633, {green(kYes).priced().withObject()}},
    {StorageFull, PIC_ALERT_05, 528954, 1702890,
     {blue(11030).priced(), green(11004).untagged().priced()}, Extra::ObjectAsContent},
    {StorageFullAtLimit, PIC_ALERT_05, 528954, 1000160152,
     {blue(11030).priced(), green(kCancel).untagged().priced()}, Extra::ObjectAsContent},
    {RemoveBuilding, PIC_ALERT_05, 1694301, 28327, {green(kYes).priced()}},
    {FinishBuilding, PIC_ALERT_03, 809004, 12445, {blue(kSpeedUp).priced()}},
    {FinishUpgrade, PIC_ALERT_03, 809004, 12445, {blue(kSpeedUp).priced()}},
    {FinishHiring, PIC_ALERT_03, 1694310, 12445, {blue(kSpeedUp).priced()}},
    {ReplaceBonus, PIC_ALERT_06, 10028938, 10043069, {green(kYes).priced()}, Extra::ObjectAsContent},
    {PayDiamonds, PIC_ALERT_05, 20309902, 10834, {green(kYes).priced()}, Extra::ObjectAsContent},
    {Scout, PIC_ALERT_03, 20309890, 1226074, {green(kYes).priced()}},
    {PayToRefresh, PIC_ALERT_03, 30100021, 10834, {blue(kYes).priced()}},
    {RandomTeleport, PIC_ALERT_03, 30016509, 30000033, {blue(kYes).priced()}},
    {Teleport, PIC_ALERT_03, 30000030, 30000033, {blue(kYes).priced()}},
    {TeleportWithItem, PIC_ALERT_03, 30000030, 40308783, {green(kYes).costsOne().icon("icon_portal.png")}},
    {TeleportArmiesAway, PIC_ALERT_03, 30000036, 30000048, {green(kOk).priced()}},
    {TeleportPlaceTaken, PIC_ALERT_03, 30000036, 30000045, {green(kYes).priced()}},
    {TeleportFailed, PIC_ALERT_03, 30000036, 30000051, {green(kYes).priced()}},
    {TeleportUnderAttack, PIC_ALERT_03, 30000036, 30000042, {green(kYes).priced()}},
    {TeleportTooSoon, PIC_ALERT_03, 30000036, 30000039, {green(kYes).priced()}},
    {ResetProgress, PIC_ALERT_03, 30120301, 30120305, {green(kYes).priced()}},
    {QuitGame, PIC_ALERT_03, 30121165, 30121168, {green(kYes).priced(), blue(kNo).untagged().priced()}},
    {ConnectionLost, PIC_DISCONNECT, 31020963, 31020986, {green(kTryAgain).priced()}},
    {ServerError, PIC_DISCONNECT, 31020963, 40345712, {green(kTryAgain)}, Extra::ErrorName},
    {LoggedInElsewhere, PIC_NONE, 31020963, 31020957, {green(kTryAgain).priced()}},
    {SynchronizationError, PIC_NONE, 31020963, 31020960, {green(kTryAgain).priced()}},
    {OldVersion, PIC_NONE, 20286335, 31021032, {green(kYes).priced()}},
    {WriteFailed, PIC_NONE, 40003678, 40003681, {blue(kExit).priced()}, Extra::ObjectText},
    {ServerUnreachable, PIC_DISCONNECT, 31020963, 40318201, {green(kTryAgain).priced()}},
    {ServerTimeout, PIC_NONE, 31020963, 40318205, {green(kTryAgain).priced()}},
    {AccountBlocked, PIC_ALERT_04, 40318273, 40318276, {blue(kExit).priced()}},
    {ServerClosed, PIC_NONE, 40355086, 40355089, {}},
    {SwitchAccount, PIC_ALERT_01, 528962, 40149795, {green(kYes).priced()}, Extra::ObjectTextOrEmpty},
    {CaptureTechTooLow, PIC_ALERT_02, kAttention, 40149020, {green(35219).priced(), blue(kNo).untagged().priced()}},
    {CaptureShare, PIC_ALERT_02, 40149802, 40149808,
     {green(kYes).priced(), blue(kNo).untagged().priced()}, Extra::ObjectTextOrEmpty},
    {LootShare, PIC_ALERT_02, 40149805, 40149811,
     {green(kYes).priced(), blue(kNo).untagged().priced()}, Extra::ObjectTextOrEmpty},
    {DeleteAllLetters, PIC_ALERT_01, kAttention, 40162194, {green(kYes).priced(), green(kNo).untagged().priced()}},
    {FacebookPage, PIC_ALERT_01, 40176695, 40176699, {}, Extra::ObjectAsContent},
    {ChangeLanguage, PIC_ALERT_01, 40193276, 528962, {green(kYes).priced(), blue(kNo).untagged().priced()}},
    {OreStorageFull, PIC_ALERT_01, 262837, 40155121, {green(kYes).priced(), blue(kNo).untagged().priced()}},
    {WoodStorageFull, PIC_ALERT_01, 262840, 262840, {green(kYes).priced(), blue(kNo).untagged().priced()}},
    {GoldStorageFull, PIC_ALERT_01, 262834, 40155124, {green(kYes).priced(), blue(kNo).untagged().priced()}},
    {RolePromoted, PIC_ALERT_06, 40318526, 40318529, {green(kYes), blue(kNo).untagged()}, Extra::ObjectAsContent},
    {RoleDemoted, PIC_ALERT_06, 40318532, 40318535, {green(kYes), blue(kNo).untagged()}, Extra::ObjectAsContent},
    {RoleLeader, PIC_ALERT_06, 40318538, 40318541, {green(kYes), blue(kNo).untagged()}, Extra::ObjectAsContent},
    {RecallArmy, PIC_ALERT_05, 10834, 40195509, {green(kYes).priced().withObject()}},
    {ReplayUnavailable, PIC_ALERT_01, kAttention, 976285, {green(kOk).priced()}},
    {ReportUnavailable, PIC_ALERT_01, 40310011, 976285, {green(kOk).priced()}},
    {ReplaceBuff, PIC_ALERT_06, 40333599, 40333603,
     {blue(40008974).priced(), green(kCancel).untagged().priced()}, Extra::ObjectAsContent},
    {FortressNoRights, PIC_ALERT_01, 40343972, 40343975, {green(kOk).priced()}},
    {FortressBusy, PIC_ALERT_01, 40343978, 40343981, {green(kOk).priced()}},
    {FortressNoSlots, PIC_ALERT_01, 40343978, 40343984, {green(kOk).priced()}},
    {FortressEventOver, PIC_ALERT_01, 40343978, 40343987, {green(kOk).priced()}},
    {FortressRoomClosed, PIC_ALERT_01, kAttention, 40318548, {green(kOk).priced()}},
    {FortressClanTooSmall, PIC_ALERT_01, 40343978, 40334418, {green(kOk).priced()}},
    // The key is the fortress itself, bought with gold: its price stands over the buy button only.
    {FortressBuyRoom, PIC_ALERT_05, kAttention, 40345718,
     {green(31054527).priced().icon("mini_gold.png"), blue(kCancel).untagged()}},
    {FortressLimit, PIC_ALERT_01, 40343978, 40347226, {green(kOk).priced()}, Extra::FortressLimit},
    {AttackArmiesAtMaximum, PIC_ALERT_05, kAttention, 19340, {green(kOk).untagged().priced()}},
    {ExpeditionsAtMaximum, PIC_ALERT_05, kAttention, 40919570, {green(kOk).untagged().priced()}},
    {FortressRewardTaken, PIC_ALERT_05, kAttention, 40345721, {green(kOk).priced()}},
    {FortressRewardExpired, PIC_ALERT_05, kAttention, 40343987, {green(kOk).priced()}},
    {FortressLocked, PIC_ALERT_05, 40347893, 40347257, {green(kOk).priced()}},
    {FortressRenew, PIC_ALERT_03, 40363954, 40363954, {blue(31054527).priced()}},
    {GloryPay, PIC_ALERT_03, 40301610, 10834, {green(kYes).priced()}},
    {GloryNoFriends, PIC_ALERT_03, 40301604, 40307009, {green(kOk).untagged()}},
    {GloryNotReady, PIC_ALERT_03, kAttention, 40301607, {green(kOk).untagged()}},
    {UseGloryPrize, PIC_ALERT_05, 1587417, 528962, {green(kOk).priced()}},
    {ConfirmTeleportItem, PIC_ALERT_05, 30000030, 40308783, {green(kOk).priced()}},
    {AuthorizationFailed, PIC_ALERT_05, 10021546, 40488208, {green(262827).priced()}},
    // A renewal refused while an army marches on a room: the words say why, and that Yes opens the Army Centre.
    {FortressRenewRooms, PIC_ALERT_01, 40494492, 40494495, {green(kYes).priced(), blue(kCancel).untagged().priced()}},
    {FortressArrivalAfterEvent, PIC_ALERT_02, 40495020, 40495026,
     {green(10632).priced(), blue(kCancel).untagged().priced()}},
    {FortressArrivalAfterPhase, PIC_ALERT_02, 40495023, 40495029,
     {green(10632).priced(), blue(kCancel).untagged().priced()}},
    {FortressArrivalAfterFighting, PIC_ALERT_02, 44207731, 44207734,
     {green(10632).priced(), blue(kCancel).untagged().priced()}},
    {FortressNotStarted, PIC_ALERT_02, kAttention, 40495254, {green(kOk).untagged()}},
    {ComradeConfirm, PIC_ALERT_02, kAttention, 40522744, {green(kYes).priced()}, Extra::ObjectText},
    {ComradeAdded, PIC_ALERT_02, 40522750, 40522753, {green(kOk)}, Extra::ObjectText},
    {ComradeRefused, PIC_ALERT_02, kAttention, 40529094, {green(kOk)}, Extra::ObjectText},
    {ComradeFailed, PIC_ALERT_02, kAttention, 40522753, {green(kOk)}},
    {WrongPassword, PIC_ALERT_02, 40551278, 40551282, {blue(20000009), green(10021536)}},
    {CaveLocked, PIC_ALERT_02, 40555938, 40555941, {green(kOk)}, Extra::ObjectText},
    {MarchTooClose, PIC_ALERT_02, 41955124, 41955128, {green(kOk)}},
    {ForgetTask, PIC_ALERT_01, 41992700, 41992703, {green(kYes).priced(), blue(kCancel).untagged().priced()}},
    {CannotForgetTask, PIC_ALERT_02, 41992694, 41992697, {green(kOk)}},
    {NothingToUpgrade, PIC_ALERT_02, 42003314, 42003317, {green(kOk)}},
    {NothingToSpeedUp, PIC_ALERT_02, 42003320, 42003323, {green(kOk)}},
    {NothingToCollect, PIC_ALERT_02, 42003329, 42003326, {green(kOk)}},
    {NoArmyToSpeedUp, PIC_ALERT_02, 42003332, 42003335, {green(kOk)}},
    {NoBuildingToSpeedUp, PIC_ALERT_02, 42003338, 42003341, {green(kOk)}},
    {NoAcademyForKnowledge, PIC_ALERT_02, 42003344, 42003347, {green(kOk)}},
    {NoResearchToSpeedUp, PIC_ALERT_02, 42003353, 42003350, {green(kOk)}},
    {RecipeUnavailable, PIC_ALERT_02, 42003356, 42003359, {green(kOk)}},
    {NoCraftToSpeedUp, PIC_ALERT_02, 42003362, 42003365, {green(kOk)}},
    {ActionUnavailable, PIC_ALERT_02, 42006978, 42006981, {green(kOk)}},
    {ComeBackLater, PIC_ALERT_02, kAttention, 40310207, {green(kOk)}, Extra::Duration},
};
// clang-format on

}  // namespace

// The result points into the table, which lives as long as the program, so the caller neither
// frees nor copies it. The scan goes through the rows in order, which is cheap enough for
// something done once for each preset shown.
const Row* find(AlertPreset preset) {
    // Has to be a reference: with a copy, the address returned below would be that of a loop
    // variable that is gone after the return.
    for (const Row& row : kRows) {
        // The first match wins, so a second row for the same preset would never be reached.
        if (row.preset == preset) {
            return &row;
        }
    }
    // Reached for a preset without a row, such as a number cast to AlertPreset that names none.
    // showAlertDefault then returns null before it makes any button, so nothing appears and the
    // handler is not called. A new preset therefore needs its row in the table before it can be
    // shown.
    return nullptr;
}

}  // namespace alert_presets
