#pragma once

#include "static.pb.h"

class City;

/// The share of a camp's craft that reaches the city, in percent. It falls with the distance.
int craftPercent(const City& city, const go::Tower& camp);

/// The share of a camp that an attack from `dx`, `dy` cells away captures, in percent. It falls with the distance.
int captureShareAtDistance(int dx, int dy);
