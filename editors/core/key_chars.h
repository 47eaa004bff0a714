#pragma once
// The characters a key press delivers that the editors take as commands
// rather than as text.

namespace key_chars {

inline constexpr char16_t kCtrlC = 3;
inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kEnter = 13;
inline constexpr char16_t kCtrlV = 22;
inline constexpr char16_t kCtrlX = 24;
inline constexpr char16_t kEscape = 27;

}  // namespace key_chars
