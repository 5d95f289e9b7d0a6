/*
 * Offers the one call that registers the clan screens.
 */
#pragma once

void registerClanScreens();
