#pragma once

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityView.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"

/// The frame that holds the view, as it stands on the scene's screen-centre or bottom-centre node, on the city or on
/// the scene.
inline const engine::Node& windowFrameOf(const engine::Node& view) {
    const engine::Node* frame = &view;
    while (frame->parent() && frame->parent()->name() != "bottomScreenCenter" &&
           frame->parent()->name() != "nodeScreenCenter" && frame->parent() != CityView::current() &&
           frame->parent() != engine::Director::instance().runningScene()) {
        frame = frame->parent();
    }
    return *frame;
}

/// A journey that takes its shapes in turn in one process: it launches the game at the first and, as a player who takes
/// the account up on another phone, quits it and opens it again at each later one.
class ShapesJourney : public JourneyTest, public testing::WithParamInterface<Shapes> {
public:
    /// Or the news and the sale would open by themselves.
    static void seeNewsAndSale() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setSaleLastShowMs(kStartTimeMs);
    }

protected:
    ShapesJourney() {
        testScreen::resize(window_, {GetParam().front().width, GetParam().front().height});
        tellShapes(GetParam());
        seeNewsAndSale();
    }

    /// Runs the checks at every shape, from the city, each with its shape.
    void atEveryShape(const std::function<void(const Shape&)>& checks) {
        bool first = true;
        for (const Shape& shape : GetParam()) {
            SCOPED_TRACE("at " + sizeName(shape));
            if (std::exchange(first, false)) {
                enterCity();
            } else {
                reopenAt({shape.width, shape.height}, seeNewsAndSale);
            }
            checks(shape);
        }
    }
};
