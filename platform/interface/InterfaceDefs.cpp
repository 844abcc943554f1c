/*
 * Supplies the kit's colours and the keyboard modifier state. Interface colours come from a linear
 * search of a fixed table, and tints are computed channel by channel. The 256-colour map is built
 * on the first request, nearest matches included, and later callers share it through one pointer.
 * The modifier state is asked of the current display at the time of the call.
 */
#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <Display.h>

#include "SystemColorMap.h"

namespace {

struct UIColor {
	color_which	which;
	rgb_color	color;
};

// The kit's grey look: panels of 216, controls drawn in darker and lighter
// greys around it, black text, blue marks for the keyboard focus.
const UIColor kUIColors[] = {
	{ B_PANEL_BACKGROUND_COLOR, { 216, 216, 216, 255 } },
	{ B_MENU_BACKGROUND_COLOR, { 216, 216, 216, 255 } },
	{ B_WINDOW_TAB_COLOR, { 255, 203, 0, 255 } },
	{ B_KEYBOARD_NAVIGATION_COLOR, { 0, 0, 229, 255 } },
	{ B_DESKTOP_COLOR, { 51, 102, 152, 255 } },
	{ B_MENU_SELECTION_BACKGROUND_COLOR, { 115, 120, 184, 255 } },
	{ B_MENU_ITEM_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_MENU_SELECTED_ITEM_TEXT_COLOR, { 255, 255, 255, 255 } },
	{ B_MENU_SELECTED_BORDER_COLOR, { 0, 0, 0, 255 } },
	{ B_PANEL_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_DOCUMENT_BACKGROUND_COLOR, { 255, 255, 255, 255 } },
	{ B_DOCUMENT_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_CONTROL_BACKGROUND_COLOR, { 245, 245, 245, 255 } },
	{ B_CONTROL_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_CONTROL_BORDER_COLOR, { 0, 0, 0, 255 } },
	{ B_CONTROL_HIGHLIGHT_COLOR, { 102, 152, 203, 255 } },
	{ B_NAVIGATION_PULSE_COLOR, { 0, 0, 0, 255 } },
	{ B_SHINE_COLOR, { 255, 255, 255, 255 } },
	{ B_SHADOW_COLOR, { 0, 0, 0, 255 } },
	{ B_TOOLTIP_BACKGROUND_COLOR, { 255, 255, 208, 255 } },
	{ B_TOOLTIP_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_WINDOW_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_WINDOW_INACTIVE_TAB_COLOR, { 232, 232, 232, 255 } },
	{ B_WINDOW_INACTIVE_TEXT_COLOR, { 80, 80, 80, 255 } },
	{ B_LIST_BACKGROUND_COLOR, { 255, 255, 255, 255 } },
	{ B_LIST_SELECTED_BACKGROUND_COLOR, { 190, 190, 190, 255 } },
	{ B_LIST_ITEM_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_LIST_SELECTED_ITEM_TEXT_COLOR, { 0, 0, 0, 255 } },
	{ B_SCROLL_BAR_THUMB_COLOR, { 216, 216, 216, 255 } },
	{ B_SUCCESS_COLOR, { 0, 255, 0, 255 } },
	{ B_FAILURE_COLOR, { 255, 0, 0, 255 } },
};


// Squared distance, which is enough for comparing and needs no square root; its largest value, 3 *
// 255 * 255 = 195075, fits easily in an int32.
int32
distance(const rgb_color& color, int32 red, int32 green, int32 blue)
{
	const int32 dr = int32(color.red) - red;
	const int32 dg = int32(color.green) - green;
	const int32 db = int32(color.blue) - blue;
	return dr * dr + dg * dg + db * db;
}


// Linear search of the map's colour list, which must be filled beforehand. The strict comparison
// lets the lowest index win among equally near colours.
uint8
nearest_index(const color_map& map, int32 red, int32 green, int32 blue)
{
	// The transparent index never stands for a colour.
	uint8 best = 0;
	int32 bestDistance = INT32_MAX;
	for (int32 i = 0; i < 256; i++) {
		if (i == BPrivate::kTransparentIndex)
			continue;
		const int32 d = distance(map.color_list[i], red, green, blue);
		if (d < bestDistance) {
			bestDistance = d;
			best = uint8(i);
		}
	}
	return best;
}


// The order matters: both lookup tables are searched out of color_list, so that is filled first.
std::unique_ptr<color_map>
make_system_colors()
{
	auto map = std::make_unique<color_map>();
	map->id = 0;
	for (int32 i = 0; i < 256; i++) {
		map->color_list[i] = make_color(BPrivate::kSystemColorMap[i][0],
			BPrivate::kSystemColorMap[i][1], BPrivate::kSystemColorMap[i][2],
			i == BPrivate::kTransparentIndex ? 0 : 255);
	}
	// Index 0x4000 has red 16, green 0 and blue 0, so it looks up red 16 * 255 / 31 = 131.
	for (int32 i = 0; i < 32768; i++) {
		// Spread each 5-bit component over the full 8 bits.
		const int32 red = ((i >> 10) & 0x1f) * 255 / 31;
		const int32 green = ((i >> 5) & 0x1f) * 255 / 31;
		const int32 blue = (i & 0x1f) * 255 / 31;
		map->index_map[i] = nearest_index(*map, red, green, blue);
	}
	for (int32 i = 0; i < 256; i++) {
		// The transparent index maps to itself, so inverting leaves transparent pixels
		// transparent.
		if (i == BPrivate::kTransparentIndex) {
			map->inversion_map[i] = uint8(i);
			continue;
		}
		const rgb_color& color = map->color_list[i];
		map->inversion_map[i] = nearest_index(*map, 255 - color.red,
			255 - color.green, 255 - color.blue);
	}
	return map;
}

}	// namespace


rgb_color
ui_color(color_which which)
{
	for (const UIColor& entry : kUIColors) {
		if (entry.which == which)
			return entry.color;
	}
	return make_color(0, 0, 0);
}


rgb_color
tint_color(rgb_color color, float tint)
{
	// With tint 1.147 a channel of 216 becomes 216 * 0.853 = 184.2, so 184; with 0.59 it becomes
	// 255 - 39 * 0.59 = 231.99, so 232.
	auto channel = [tint](uint8 value) {
		float result;
		if (tint < 1.0f) {
			// Towards white: B_LIGHTEN_MAX_TINT (0) is white itself.
			result = 255.0f - (255.0f - float(value)) * tint;
		} else {
			// Towards black: B_DARKEN_MAX_TINT (2) is black itself.
			result = float(value) * (2.0f - tint);
		}
		// A tint outside 0 to 2 can leave the byte range, so the clamp comes before the narrowing:
		// 200 at tint 2.5 gives -100 and ends as 0.
		return uint8(std::clamp(std::lround(result), 0L, 255L));
	};
	return make_color(channel(color.red), channel(color.green),
		channel(color.blue), color.alpha);
}


const color_map*
system_colors()
{
	// call_once makes concurrent first callers wait for the one build. The static pointer keeps
	// ownership, so callers must not delete the map.
	static std::once_flag sOnce;
	static std::unique_ptr<color_map> sMap;
	std::call_once(sOnce, [] { sMap = make_system_colors(); });
	return sMap.get();
}


uint32
modifiers()
{
	return BPrivate::Display::Current()->Modifiers();
}
