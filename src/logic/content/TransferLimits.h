#pragma once

#include <array>
#include <cstddef>

/// What a download is for. Each kind has bounds of its own, on the bytes that arrive and on what a compressed file
/// inflates to, so that no peer can make the client hold more than a real file of that kind needs. `docs/limits.md`
/// says why each is that size.
enum class TransferKind {
    Configuration,
    StaticData,
    Language,
    News,
    ContentList,
    Atlas,
    Avatar,
    Picture,
    MapBackground,
    FightLog,
    Page,
};

struct TransferLimits {
    TransferKind kind;
    size_t downloaded;  ///< The body as it arrives.
    size_t inflated;    ///< What a compressed body may inflate to.
};

namespace transferLimits {

constexpr size_t kMegabyte = size_t{1} << 20;

constexpr std::array kTable{
    TransferLimits{TransferKind::Configuration, 1 * kMegabyte, 1 * kMegabyte},
    TransferLimits{TransferKind::StaticData, 32 * kMegabyte, 256 * kMegabyte},
    TransferLimits{TransferKind::Language, 16 * kMegabyte, 64 * kMegabyte},
    TransferLimits{TransferKind::News, 4 * kMegabyte, 4 * kMegabyte},
    TransferLimits{TransferKind::ContentList, 4 * kMegabyte, 32 * kMegabyte},
    TransferLimits{TransferKind::Atlas, 16 * kMegabyte, 16 * kMegabyte},
    TransferLimits{TransferKind::Avatar, 2 * kMegabyte, 2 * kMegabyte},
    TransferLimits{TransferKind::Picture, 8 * kMegabyte, 8 * kMegabyte},
    TransferLimits{TransferKind::MapBackground, 16 * kMegabyte, 128 * kMegabyte},
    TransferLimits{TransferKind::FightLog, 4 * kMegabyte, 32 * kMegabyte},
    TransferLimits{TransferKind::Page, 1 * kMegabyte, 1 * kMegabyte},
};

constexpr bool isInKindOrder() {
    for (size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<size_t>(kTable[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(isInKindOrder());

}  // namespace transferLimits

constexpr const TransferLimits& limitsOf(TransferKind kind) {
    return transferLimits::kTable[static_cast<size_t>(kind)];
}
