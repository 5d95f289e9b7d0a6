#pragma once

#include <cstdint>
#include <string>

#include "logic/model/notice/GameNotificationCenter.h"

/// The header and the text of a notice's row; both empty for a type without a row.
struct NoticeTexts {
    std::string header;
    std::string text;
};

/// The header is the type's title, except for the newbie pack and the social page, whose texts depend on the player.
NoticeTexts noticeTexts(NoticeType type, int64_t now);
/// Whether notice rows describe the type at all.
bool hasNoticeRow(NoticeType type);
