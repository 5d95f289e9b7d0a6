#pragma once

/// The notification windows, their rows, and the popups of rare and epic drops.
void registerNoticeScreens();
