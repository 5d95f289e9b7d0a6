#pragma once

#include "engine/base/Ref.h"
#include "ui/widget/LayerPanZoom.h"

/// The zoomable valley of a city scene, the player's or a neighbour's: the ground picture (or the valley's size
/// without one), a zoom that always fills the screen, and the delegate that hears its taps. The caller places it.
engine::Ref<LayerPanZoom> createCityGround(LayerPanZoomDelegate* delegate, int touchPriority);
