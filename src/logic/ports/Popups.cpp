/*
 * Forwards a toast's text and color to the message center of the shared client.
 */
#include "logic/ports/Popups.h"

#include "logic/model/Client.h"
#include "logic/model/notice/PopupMessageCenter.h"

void Popups::showMessage(const std::string& text, engine::Color color) {
    Client::sharedInstance()->getPopupMessageCenter()->showPopupString(text, color);
}
