#pragma once

/// The rows of assets/fonts/fonts.xml that code chooses.
namespace fonts {

inline constexpr const char* kSmallShadow = "Tahoma24Bold5Shadow.fnt";
inline constexpr const char* kBody = "Tahoma30Bold.fnt";
inline constexpr const char* kBodyShadow = "Tahoma30Bold5Shadow.fnt";
inline constexpr const char* kBodyShadowNear = "Tahoma30Bold5ShadowNear.fnt";
inline constexpr const char* kLarge = "Tahoma36Bold.fnt";
inline constexpr const char* kLargeShadow = "Tahoma36Bold5Shadow.fnt";
inline constexpr const char* kHugeShadow = "Tahoma54Bold5Shadow.fnt";
inline constexpr const char* kGiantShadow = "Tahoma72Bold5Shadow.fnt";

}  // namespace fonts
