/*
 * Ties the layout name used by NewLetterView::open to its class.
 */
#include "screens/post/PostScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/post/NewLetterView.h"

void registerPostScreens() {
    engine::LayoutRegistry::instance().add<NewLetterView>("NewLetterView");
}
