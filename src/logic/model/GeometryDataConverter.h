/*
 * Copies a protobuf point's x and y into a newly allocated plain struct that the caller shares
 * ownership of.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "common.pb.h"

struct CoordinatePoint {
    int32_t x = 0;
    int32_t y = 0;
};

class GeometryDataConverter {
public:
    std::shared_ptr<CoordinatePoint> convertCoordinatePoint(const cm::Point& point) const {
        return std::make_shared<CoordinatePoint>(CoordinatePoint{point.x(), point.y()});
    }
};
