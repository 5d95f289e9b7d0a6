#include "screens/post/PostScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/map/MapStates.h"
#include "screens/post/CityStatePost.h"
#include "screens/post/MapStatePost.h"
#include "screens/post/NewLetterView.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewLetterCellPrivate.h"
#include "screens/post/PostViewLetterCellSystem.h"
#include "screens/post/PostViewRevengeCell.h"
#include "screens/post/PostViewTable.h"
#include "screens/post/UserInfo.h"

void registerPostScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<NewLetterView>("NewLetterView");
    registry.add<PostView>("PostView");
    registry.add<PostViewTable>("PostViewTable");
    registry.add<PostViewLetterCellPrivate>("PostViewLetterCellPrivate");
    registry.add<PostViewLetterCellSystem>("PostViewLetterCellSystem");
    registry.add<PostViewLetterCellFight>("PostViewLetterCellFight");
    registry.add<PostViewRevengeCell>("PostViewRevengeCell");
    registry.add<UserInfo>("UserInfo");
    CityStates::add<CityStatePost>(CityStateId::Post);
    MapStates::add<MapStatePost>(MapStateId::Post);
}
