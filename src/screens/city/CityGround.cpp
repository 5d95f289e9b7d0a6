/*
 * Builds the city's pan and zoom layer. The ground picture, when there is one, decides the content
 * size, and that size decides the smallest zoom, so the picture is handled first.
 */
#include "screens/city/CityGround.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"

namespace {

constexpr char kGroundPicture[] = "baseValley_cut_03.png";
constexpr engine::Point kGroundOrigin{170, 137.5f};
constexpr engine::Size kSizeWithoutGround{1878, 1257};
constexpr float kMaxZoom = 2;
constexpr float kClickDistance = 80;

}  // namespace

engine::Ref<LayerPanZoom> createCityGround(LayerPanZoomDelegate* delegate, int touchPriority) {
    auto layer = engine::makeRef<CityMapLayer>();
    layer->init();
    layer->setmaxTouchDistanceToClick(kClickDistance);

    engine::Size groundSize = kSizeWithoutGround;
    if (ContentManager::current().spriteFrameInternal(kGroundPicture)) {
        engine::Sprite* ground = ContentManager::current().sprite(kGroundPicture);
        groundSize = ground->contentSize();
        ground->setAnchor({});
        ground->setPosition(kGroundOrigin);
        layer->addChild(ground);
    }
    layer->setContentSize(groundSize);
    const engine::Size visible = engine::Director::instance().visibleSize();
    layer->setAnchor({});
    layer->setIgnoresAnchor(false);
    // The larger ratio covers the screen both ways. For 1024 × 768 over 1878 × 1257 the ratios are
    // about 0.545 and 0.611; at 0.545 the ground would be only some 685 high and leave a strip
    // bare.
    layer->setMinScale(std::max(visible.width / groundSize.width, visible.height / groundSize.height));
    layer->setMaxScale(kMaxZoom);
    layer->setDelegate(delegate);
    layer->setTouchPriority(touchPriority);
    return layer;
}
