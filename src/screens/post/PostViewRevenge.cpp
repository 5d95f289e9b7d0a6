// The revenge book's side of the mail window.
#include <set>

#include "game.pb.h"

#include "logic/command/MailCommands.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewTable.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kFullBookTitle{30121191};
constexpr TextId kFullBookText{30121192};
constexpr TextId kSamePlaceTitle{1694298};
constexpr TextId kSamePlaceText{40514241};
constexpr TextId kBadPlaceText{10047297};  // "Enter the coordinates of a place on the world map."
constexpr TextId kOkText{40175125};
constexpr int kMostCoordinate = 9999;

// A reference to the post office's own book, not a copy: what the handlers below add or erase is
// changed for every user of that book.
PostOffice::RevengeBook& book() {
    return Client::sharedInstance()->getPostOffice()->getRevengeBook();
}

// Empty text, signs and spaces are refused, so "-5" and " 12" fail while "0012" passes and later
// reads as 12.
bool isDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Gives null unless the message has a positive request number, is of the type asked for and
// carries the code OK. The handlers then leave the book as it was.
template <class Reply>
const Reply* acceptedReply(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<Reply>();
    return envelope.requestNumber > 0 && reply && reply->code() == cm::OK ? reply : nullptr;
}

}  // namespace

void PostView::clearRevengeInputs() {
    for (engine::EditBox* box : {revengeX_.get(), revengeY_.get(), revengeText_.get()}) {
        box->setText("");
    }
}

void PostView::onAddRevengeButtonPress() {
    // Refuses when one more record would go over the limit, before the typed text is looked at.
    if (book().size() + 1 > PostOffice::kRevengeBookSize) {
        clearRevengeInputs();
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kFullBookTitle), locString(kFullBookText));
        return;
    }
    const std::string xText = revengeX_->text();
    const std::string yText = revengeY_->text();
    // Four digits at most, so the numbers fit; a longer text set from code is refused as too large. A place that
    // cannot be added is said so, and what was typed stays to be mended.
    const bool readable = isDigits(xText) && isDigits(yText) && xText.size() <= 9 && yText.size() <= 9;
    // The order of the tests matters: std::stoi throws on text without a number or on one too
    // large for an int, so readable is asked first. "12a" stops there, while "10000" is read and
    // then fails the limit; 0 and 9999 both pass.
    if (!readable || std::stoi(xText) > kMostCoordinate || std::stoi(yText) > kMostCoordinate) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kSamePlaceTitle), locString(kBadPlaceText), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
        return;
    }
    const int x = std::stoi(xText);
    const int y = std::stoi(yText);
    const std::string note = revengeText_->text();
    // The boxes can be emptied now because the place and the note are already in locals.
    clearRevengeInputs();
    for (const auto& [id, record] : book()) {
        if (record.x() == x && record.y() == y) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kSamePlaceTitle), locString(kSamePlaceText));
            return;
        }
    }
    go::RevengeBookRecord record;
    record.set_id(-1);
    record.set_x(x);
    record.set_y(y);
    record.set_text(note);
    // The new record is sent but not put in the book here; onRevengeBookUpdate adds records under
    // the ids that the reply gives them.
    gameCommand::RevengeBookUpdate::create(record)->execute(false);
}

void PostView::onRevengeBookList(const GameServer::rttiMsg& envelope) {
    // The list is the whole book: records deleted elsewhere go too.
    if (const auto* reply = acceptedReply<proto::RevengeBookList_out>(envelope)) {
        // Cleared only once a reply is accepted, so a refused one does not lose the records
        // already held.
        book().clear();
        for (const go::RevengeBookRecord& record : reply->list()) {
            book().try_emplace(record.id(), record);
        }
    }
    // Runs for a refused reply too; on another tab the details are left alone.
    if (currentTab_ == kRevengeTab) {
        loadDetails(false);
    }
}

// Adds to the book and removes nothing: records that the reply leaves out stay.
void PostView::onRevengeBookUpdate(const GameServer::rttiMsg& envelope) {
    if (const auto* reply = acceptedReply<proto::RevengeBookUpdate_out>(envelope)) {
        for (const go::RevengeBookRecord& record : reply->list()) {
            book().try_emplace(record.id(), record);
        }
    }
    if (currentTab_ == kRevengeTab) {
        loadDetails(false);
    }
}

// The reply names the records that remain, not those deleted. With 3, 5 and 8 in the book and a
// reply of 3 and 8, record 5 goes; an accepted reply with an empty list empties the book.
void PostView::onRevengeBookDelete(const GameServer::rttiMsg& envelope) {
    if (const auto* reply = acceptedReply<proto::RevengeBookDelete_out>(envelope)) {
        std::set<int32_t> kept;
        for (const go::RevengeBookRecord& record : reply->list()) {
            kept.insert(record.id());
        }
        for (auto entry = book().begin(); entry != book().end();) {
            if (kept.contains(entry->first)) {
                ++entry;
                continue;
            }
            // The row is looked up by the record's id, so it goes while the entry is still there
            // to give it. There may be no such row.
            if (PostViewLetterCell* row = revengetableLayer_->getCellById(entry->first)) {
                revengetableLayer_->removeCell(row);
            }
            // Erasing makes the entry's iterator invalid; the loop goes on from the one that erase
            // returns.
            entry = book().erase(entry);
        }
    }
    if (currentTab_ == kRevengeTab) {
        loadDetails(false);
    }
}
