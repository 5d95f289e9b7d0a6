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

/// Typed text, in the system font.
inline constexpr const char* kTyped = "Tahoma-Bold";
/// In points, the body text's size: seven scaled points drew what a player types too small to read on a small phone.
inline constexpr float kTypedSize = 21;

}  // namespace fonts
