#pragma once

/// Registers the layouts and city states of the social sign-in, the gift to friends and the request for a rating.
void registerSocialScreens();
