// TABLE.LBR, the outer planets' element table: its layout, the one
// description shared by the reader (outer_planets.cpp), the generator
// (tools/tablegen) and the tests.
//
// One block per five years from 1 January 1600, no header: 12 rows of 7
// little-endian int32, each counting 1e-6 radian or 1e-6 AU. Rows 3 p,
// 3 p + 1 and 3 p + 2 are the heliocentric longitude, latitude and distance
// of planet p (0 Jupiter, 1 Saturn, 2 Uranus, 3 Neptune).
#pragma once

inline constexpr int kTableFirstYear = 1600;    // first year of block 0
inline constexpr int kTableYearsPerBlock = 5;
inline constexpr int kTableRows = 12;
inline constexpr int kTableColumns = 7;
inline constexpr int kTableValuesPerBlock = kTableRows * kTableColumns; // 84
inline constexpr long kTableBlockBytes = 4 * kTableValuesPerBlock;      // 336
inline constexpr double kTableScale = 1e-06;    // radian or AU per count

// The table the build makes: blocks 1600 to 2395, the last ending at 0h,
// 1 January 2400.
inline constexpr int kTableLastBlockYear = 2395;
inline constexpr int kTableBlocks =
    (kTableLastBlockYear - kTableFirstYear) / kTableYearsPerBlock + 1; // 160
