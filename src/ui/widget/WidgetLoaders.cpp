/*
 * Ties the names of widgets to their classes in a layout registry. One call of registerWidgets()
 * enters them all, and it has to come before the registry is asked for one of these names. The
 * registry belongs to the caller; nothing is kept here.
 */
#include "ui/widget/WidgetLoaders.h"

#include "engine/layout/LayoutRegistry.h"
#include "ui/widget/badge/CountIndicator.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/badge/LevelLayer.h"
#include "ui/widget/badge/UserDataView.h"
#include "ui/widget/control/ButtonIcon.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/control/PlusMinusBar.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/popup/InvaderHealth.h"
#include "ui/widget/progress/InfoProgressBarView.h"
#include "ui/widget/progress/ProgressBarView.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/progress/TextureProgressBar.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/progress/TimeProgressBarView.h"

// The string, not the class name, is the key, so renaming a class must leave its string alone. A
// new widget needs its header above and an entry here.
void registerWidgets(engine::LayoutRegistry& registry) {
    registry.add<BaseDescriptionTable>("BaseDescriptionTable");
    registry.add<BaseDescriptionTableCell>("BaseDescriptionTableCell");
    registry.add<BuildingPopupMenuView>("BuildingPopupMenuView");
    registry.add<InvaderHealth>("InvaderHealth");
    registry.add<ButtonIcon>("ButtonIcon");
    registry.add<CheckBox>("CheckBox");
    registry.add<CountIndicator>("CountIndicator");
    registry.add<ElementReward>("ElementReward");
    // Registered without the "View" of its class name, as are ProgressBarView and
    // TimeProgressBarView below; other views keep theirs.
    registry.add<InfoProgressBarView>("InfoProgressBar");
    registry.add<LevelLayer>("LevelLayer");
    registry.add<PlusMinusBar>("PlusMinusBar");
    registry.add<ProgressBarView>("ProgressBar");
    registry.add<SlideBar>("SlideBar");
    registry.add<SpinnerComponent>("SpinnerComponent");
    registry.add<StatInfo>("StatInfo");
    registry.add<TextureProgressBar>("TextureProgressBar");
    registry.add<TimeLayer>("TimeLayer");
    registry.add<TimeProgressBarView>("TimeProgressBar");
    registry.add<UserDataView>("UserDataView");
}
