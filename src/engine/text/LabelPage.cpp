#include "engine/text/LabelPage.h"

#include <algorithm>
#include <utility>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kWidth = 1024;
/// The page grows by this many rows, 512 KB.
constexpr int kHeightStep = 128;
constexpr int kLargestHeight = 1024;
/// Rows of places are multiples of this high.
constexpr int kShelfStep = 4;
/// Clear texels between places, so that nothing of one reaches into another.
constexpr int kGap = 1;

/// The texels that a place's composing writes, its gap included.
Rect texelsOf(const LabelPage::Place& place) {
    return {{static_cast<float>(place.left), static_cast<float>(place.top)},
            {place.pixels.size.width + kGap, place.pixels.size.height + kGap}};
}

}  // namespace

LabelPage::Hold& LabelPage::Hold::operator=(const Hold&) {
    LabelPage& page = LabelPage::instance();
    page.release(*this);
    page.cancelWake(*this);
    return *this;
}

LabelPage::Hold::~Hold() {
    LabelPage& page = LabelPage::instance();
    page.release(*this);
    page.cancelWake(*this);
}

LabelPage& LabelPage::instance() {
    // Never destroyed: labels may go after the statics, and its texture must not outlive the renderer's.
    static auto* page = new LabelPage;
    return *page;
}

int LabelPage::width() const {
    return kWidth;
}

const LabelPage::Place* LabelPage::find(const Hold& hold) const {
    return hold.place_;
}

bool LabelPage::reserve(Hold& hold, const Text& text, const LabelLook& look, const Rect& pixels, uint64_t frame) {
    release(hold);
    const int width = static_cast<int>(pixels.size.width) + kGap;
    const int height = static_cast<int>(pixels.size.height) + kGap;
    if (width > kWidth || height > kLargestHeight / kShelfStep || width <= kGap || height <= kGap) {
        return false;
    }
    Place placed{.text = &text, .look = look, .pixels = pixels, .frame = frame};
    if (!place(placed, width, height)) {
        if (height_ == kLargestHeight) {
            return false;
        }
        growPage();
        if (!place(placed, width, height)) {
            return false;
        }
    }
    hold.place_ = &places_.emplace(&hold, placed).first->second;
    waiting_.push_back(&hold);
    return true;
}

void LabelPage::release(Hold& hold) {
    if (!std::exchange(hold.place_, nullptr)) {
        return;
    }
    const auto found = places_.find(&hold);
    if (found == places_.end()) {
        return;
    }
    const Place& place = found->second;
    for (Shelf& shelf : shelves_) {
        if (shelf.top == place.top) {
            freeSlot(shelf, place.left);
            break;
        }
    }
    if (place.composed) {
        forgetFreedBefore(Renderer::changeStamp());
        freed_.push_back({texelsOf(place), Renderer::changeStamp()});
    }
    places_.erase(found);
    std::erase(waiting_, &hold);
}

void LabelPage::wakeIn(Hold& hold, Text& text, uint64_t frame) {
    firstWake_ = std::min(firstWake_, frame);
    if (hold.waking_) {
        for (Waking& waking : wakes_) {
            if (waking.hold == &hold) {
                waking.frame = frame;
                return;
            }
        }
    }
    hold.waking_ = true;
    wakes_.push_back({&hold, &text, frame});
}

void LabelPage::forgetWake(Hold& hold) {
    hold.waking_ = false;
    std::erase_if(wakes_, [&](const Waking& waking) { return waking.hold == &hold; });
}

bool LabelPage::place(Place& place, int width, int height) {
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    const auto takeFrom = [&](Shelf& shelf) {
        place.left = takeSlot(shelf, width, kWidth);
        place.top = shelf.top;
        return place.left >= 0;
    };
    for (Shelf& shelf : shelves_) {
        if (shelf.height == height && takeFrom(shelf)) {
            return true;
        }
    }
    if (const int top = shelves_.empty() ? 0 : shelves_.back().top + shelves_.back().height; top + height <= height_) {
        shelves_.push_back({top, height, {}});
        return takeFrom(shelves_.back());
    }
    // A row that has been emptied may take lower places than it was made for.
    const auto empty = std::find_if(shelves_.begin(), shelves_.end(),
                                    [&](const Shelf& shelf) { return shelf.end == 0 && shelf.height >= height; });
    if (empty == shelves_.end()) {
        return false;
    }
    empty->height = height;
    return takeFrom(*empty);
}

int LabelPage::takeSlot(Shelf& shelf, int width, int pageWidth) {
    for (size_t i = 0; i < shelf.slots.size(); ++i) {
        Slot& slot = shelf.slots[i];
        if (!slot.used && slot.width >= width) {
            if (slot.width > width) {
                shelf.slots.insert(shelf.slots.begin() + static_cast<ptrdiff_t>(i) + 1,
                                   {slot.left + width, slot.width - width, false});
            }
            shelf.slots[i].width = width;
            shelf.slots[i].used = true;
            return shelf.slots[i].left;
        }
    }
    if (shelf.end + width > pageWidth) {
        return -1;
    }
    shelf.slots.push_back({shelf.end, width, true});
    shelf.end += width;
    return shelf.end - width;
}

void LabelPage::freeSlot(Shelf& shelf, int left) {
    const auto slot =
        std::find_if(shelf.slots.begin(), shelf.slots.end(), [&](const Slot& each) { return each.left == left; });
    if (slot == shelf.slots.end()) {
        return;
    }
    slot->used = false;
    // Free neighbours become one slot, and free slots at the end give their room back to the row.
    if (const auto next = slot + 1; next != shelf.slots.end() && !next->used) {
        slot->width += next->width;
        shelf.slots.erase(next);
    }
    if (slot != shelf.slots.begin() && !(slot - 1)->used) {
        (slot - 1)->width += slot->width;
        shelf.slots.erase(slot);
    }
    while (!shelf.slots.empty() && !shelf.slots.back().used) {
        shelf.end -= shelf.slots.back().width;
        shelf.slots.pop_back();
    }
}

void LabelPage::growPage() {
    height_ += kHeightStep;
}

// A taller page is a new texture, which takes over what the old one holds.
void LabelPage::makeTexture() {
    const Ref<Texture> old = std::exchange(texture_, makeRef<Texture>(kWidth, height_));
    // Its texels come from GL, so it knows nothing of which are clear.
    texture_->forgetCoverage();
    const unsigned oldFramebuffer = std::exchange(framebuffer_, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->bind(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("The labels' page cannot be drawn into");
    }
    if (old) {
        glBindFramebuffer(GL_FRAMEBUFFER, oldFramebuffer);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, old->height());
        glDeleteFramebuffers(1, &oldFramebuffer);
    }
}

void LabelPage::composeWaiting(Renderer& renderer, uint64_t frame, const Painting& paint) {
    std::vector<Place*> ready;
    for (const Hold* hold : waiting_) {
        if (Place& place = places_.at(hold); place.frame < frame) {
            ready.push_back(&place);
        }
    }
    if (ready.empty() || !Renderer::hasContext()) {
        return;
    }
    // Within a pass, what it has collected so far goes out first. Outside one, nothing that the window's kept frame
    // shows was drawn from these places, unless a label that has given up its place was drawn from there.
    if (renderer.isDrawing() || overwritesShown(ready)) {
        renderer.flush();
    }
    if (!texture_ || texture_->height() != height_) {
        makeTexture();
    }
    // Each place is cleared of what an earlier label left there; the rest of the page stays as it is. Clear texels are
    // written into it, which costs the driver a copy, where a clear through a scissor cost it a draw of its own.
    for (const Rect& texels : clearsFor(ready)) {
        const auto width = static_cast<int>(texels.size.width);
        const auto height = static_cast<int>(texels.size.height);
        clearTexels_.resize(std::max(clearTexels_.size(), static_cast<size_t>(width) * height * 4));
        texture_->update(static_cast<int>(texels.minX()), static_cast<int>(texels.minY()), width, height, clearTexels_,
                         Texture::Readers::None);
    }
    const Size size{static_cast<float>(kWidth), static_cast<float>(height_)};
    renderer.render(
        {.framebuffer = framebuffer_, .viewport = {{}, size}, .size = size, .topDown = true, .keepsContent = true}, {},
        [&] {
            for (Place* place : ready) {
                // The page's rows run from the top, its points from the bottom.
                const Point corner{static_cast<float>(place->left),
                                   size.height - static_cast<float>(place->top) - place->pixels.size.height};
                paint(*place->text, *place, corner - place->pixels.origin);
                place->composed = true;
                cleanFrom_ = std::max(cleanFrom_, static_cast<int>(texelsOf(*place).maxY()));
            }
        });
    std::erase_if(waiting_, [&](const Hold* hold) { return places_.at(hold).composed; });
}

// A clear through a scissor costs the driver a draw of its own, and nothing needs one where nothing was composed since
// the texture was made. Places that touch in a row are cleared together: each slot's texels below its place belong to
// no other.
std::vector<Rect> LabelPage::clearsFor(const std::vector<Place*>& ready) const {
    std::vector<Rect> clears;
    for (const Place* place : ready) {
        if (place->top < cleanFrom_) {
            clears.push_back(texelsOf(*place));
        }
    }
    std::sort(clears.begin(), clears.end(), [](const Rect& a, const Rect& b) {
        return a.minY() != b.minY() ? a.minY() < b.minY() : a.minX() < b.minX();
    });
    size_t joined = 0;
    for (const Rect& clear : clears) {
        if (joined > 0 && clears[joined - 1].minY() == clear.minY() && clears[joined - 1].maxX() == clear.minX()) {
            Rect& last = clears[joined - 1];
            last.size = {clear.maxX() - last.minX(), std::max(last.size.height, clear.size.height)};
        } else {
            clears[joined++] = clear;
        }
    }
    clears.resize(joined);
    return clears;
}

void LabelPage::forgetFreedBefore(uint64_t stamp) {
    std::erase_if(freed_, [&](const Freed& freed) { return freed.stamp < stamp; });
}

bool LabelPage::overwritesShown(const std::vector<Place*>& ready) {
    // A place freed before the window's latest frame began was not drawn from in it.
    forgetFreedBefore(Renderer::changeStamp());
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    };
    return std::any_of(freed_.begin(), freed_.end(), [&](const Freed& freed) {
        return std::any_of(ready.begin(), ready.end(),
                           [&](const Place* place) { return overlap(texelsOf(*place), freed.texels); });
    });
}

// Until the page's texture has grown with the page, its places lie where they were.
Rect LabelPage::uv(const Place& place) const {
    const Size page = texture_ ? texture_->size() : Size{static_cast<float>(kWidth), static_cast<float>(height_)};
    return {{place.left / page.width, place.top / page.height},
            {place.pixels.size.width / page.width, place.pixels.size.height / page.height}};
}

}  // namespace engine
