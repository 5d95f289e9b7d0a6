/*
 * Asks the shared LayoutHelper at each call and keeps no factor here.
 */
#include "ui/widget/Metrics.h"

#include "ui/layout/LayoutHelper.h"

float scaled(float length) {
    return length * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}
