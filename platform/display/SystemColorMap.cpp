#include "SystemColorMap.h"

#include <array>
#include <cstddef>

namespace BPrivate {

namespace {

typedef std::array<std::array<uint8, 3>, 256> ColorTable;

// The cube first: it gives every icon and every colour search an even
// spread of hues. The greys fill the rest, because user interfaces are
// mostly grey and the cube holds only six of them. The table is computed
// at compile time so it can never drift from this description.
constexpr ColorTable
make_color_table()
{
	ColorTable table{};
	size_t index = 0;
	for (int red = 0; red < kColorCubeLevels; red++) {
		for (int green = 0; green < kColorCubeLevels; green++) {
			for (int blue = 0; blue < kColorCubeLevels; blue++) {
				table[index][0] = uint8(red * kColorCubeStep);
				table[index][1] = uint8(green * kColorCubeStep);
				table[index][2] = uint8(blue * kColorCubeStep);
				index++;
			}
		}
	}

	// 39 greys, value (k + 1) * 255 / 40 rounded, k = 0 ... 38: from 6 up
	// to 249 in steps of about 6.4.
	const int greyCount = kTransparentIndex - kFirstGreyIndex;
	for (int k = 0; k < greyCount; k++) {
		uint8 value = uint8(((k + 1) * 255 * 2 + (greyCount + 1))
			/ (2 * (greyCount + 1)));
		table[index][0] = value;
		table[index][1] = value;
		table[index][2] = value;
		index++;
	}

	table[kTransparentIndex][0] = 255;
	table[kTransparentIndex][1] = 0;
	table[kTransparentIndex][2] = 255;
	return table;
}


constexpr ColorTable kTable = make_color_table();

static_assert(kTable[0][0] == 0 && kTable[0][2] == 0, "cube starts black");
static_assert(kTable[215][0] == 255 && kTable[215][1] == 255
	&& kTable[215][2] == 255, "cube ends white");
static_assert(kTable[kFirstGreyIndex][0] == 6, "greys start dark");
static_assert(kTable[254][0] == 249, "greys end light");

}	// namespace


#define C(i) { kTable[i][0], kTable[i][1], kTable[i][2] }
#define C4(i) C(i), C(i + 1), C(i + 2), C(i + 3)
#define C16(i) C4(i), C4(i + 4), C4(i + 8), C4(i + 12)
#define C64(i) C16(i), C16(i + 16), C16(i + 32), C16(i + 48)

// A plain array, so that it is constant-initialised and usable from other
// translation units' static initialisers.
const uint8 kSystemColorMap[256][3] = {
	C64(0), C64(64), C64(128), C64(192)
};

#undef C64
#undef C16
#undef C4
#undef C

}	// namespace BPrivate
