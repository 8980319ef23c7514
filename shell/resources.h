// The program's resources as data: the logo bitmap's pels.
#pragma once

inline constexpr int kLogoWidth = 96;  // pels
inline constexpr int kLogoHeight = 64; // pels
// One hexadecimal colour index (the 16-colour palette) per pel, rows top
// to bottom.
extern const char *const kLogoRows[kLogoHeight];
