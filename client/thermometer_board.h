#pragma once

#include <QImage>

namespace ventolux {

// The gauge's pictures. The board: 230 x 720, a thermometer on a wooden board, two scales from
// -30 to +50 degC (a tick per degree, labels every 10), the -30 mark on row 633 and +50 on
// row 17 (7.7 rows a degree), the tube's bore from pixel 105 over 19 pixels.
QImage ThermometerBoardPicture();
// The mercury column strip: 19 x 3, a red gradient with a light highlight towards the right.
QImage MercuryColumnPicture();

// Row of the board for a temperature in degC.
double BoardRow(double celsius);

inline constexpr int kBoardWidth = 230;
inline constexpr int kBoardHeight = 720;
inline constexpr int kBoreLeft = 105;
inline constexpr int kBoreWidth = 19;

} // namespace ventolux
