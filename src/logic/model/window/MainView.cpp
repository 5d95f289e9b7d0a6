/*
 * Creates the single holder on first use and never deletes it.
 */
#include "logic/model/window/MainView.h"

MainView* MainView::sharedInstance() {
    static auto* holder = new MainView;
    return holder;
}
