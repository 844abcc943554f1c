// Constants and free functions of the interface kit: system colours,
// orientations, borders, alignments, mouse buttons, the keyboard state.
// The key and modifier constants themselves live in AppDefs.h, which this
// header brings in, so code that includes the original's InterfaceDefs.h
// finds them.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <AppDefs.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

enum color_which {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_WINDOW_TAB_COLOR = 3,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_DESKTOP_COLOR = 5,
	B_MENU_SELECTION_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_MENU_SELECTED_BORDER_COLOR = 9,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_BACKGROUND_COLOR = 13,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BORDER_COLOR = 15,
	B_CONTROL_HIGHLIGHT_COLOR = 16,
	B_NAVIGATION_PULSE_COLOR = 17,
	B_SHINE_COLOR = 18,
	B_SHADOW_COLOR = 19,
	B_TOOLTIP_BACKGROUND_COLOR = 20,
	B_TOOLTIP_TEXT_COLOR = 21,
	B_WINDOW_TEXT_COLOR = 22,
	B_WINDOW_INACTIVE_TAB_COLOR = 23,
	B_WINDOW_INACTIVE_TEXT_COLOR = 24,
	B_LIST_BACKGROUND_COLOR = 25,
	B_LIST_SELECTED_BACKGROUND_COLOR = 26,
	B_LIST_ITEM_TEXT_COLOR = 27,
	B_LIST_SELECTED_ITEM_TEXT_COLOR = 28,
	B_SCROLL_BAR_THUMB_COLOR = 29,
	B_SUCCESS_COLOR = 100,
	B_FAILURE_COLOR = 101,
};

// The colour of one element of the user interface; unknown elements are
// black.
rgb_color ui_color(color_which which);

// Tints for tint_color: below 1 lightens towards white, above 1 darkens
// towards black.
#define B_LIGHTEN_MAX_TINT		0.0f
#define B_LIGHTEN_2_TINT		0.385f
#define B_LIGHTEN_1_TINT		0.590f
#define B_NO_TINT				1.0f
#define B_DARKEN_1_TINT			1.147f
#define B_DARKEN_2_TINT			1.295f
#define B_DARKEN_3_TINT			1.407f
#define B_DARKEN_4_TINT			1.555f
#define B_DARKEN_MAX_TINT		2.0f
#define B_DISABLED_LABEL_TINT	B_DARKEN_3_TINT
#define B_HIGHLIGHT_BACKGROUND_TINT	B_DARKEN_2_TINT
#define B_DISABLED_MARK_TINT	B_LIGHTEN_2_TINT

rgb_color tint_color(rgb_color color, float tint);

// The 256 colours of B_CMAP8 bitmaps, with their lookup tables.
const color_map* system_colors();

// The modifier keys held right now (B_SHIFT_KEY, B_COMMAND_KEY, ...).
uint32 modifiers();

enum orientation {
	B_HORIZONTAL,
	B_VERTICAL,
};

enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER,
};

enum alignment {
	B_ALIGN_LEFT,
	B_ALIGN_RIGHT,
	B_ALIGN_CENTER,
};

enum vertical_alignment {
	B_ALIGN_TOP = 0x10,
	B_ALIGN_MIDDLE = 0x20,
	B_ALIGN_BOTTOM = 0x30,
};

enum join_mode {
	B_ROUND_JOIN = 0,
	B_MITER_JOIN,
	B_BEVEL_JOIN,
	B_BUTT_JOIN,
	B_SQUARE_JOIN,
};

enum cap_mode {
	B_ROUND_CAP = B_ROUND_JOIN,
	B_BUTT_CAP = B_BUTT_JOIN,
	B_SQUARE_CAP = B_SQUARE_JOIN,
};

enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

#define B_UTF8_ELLIPSIS		"\xE2\x80\xA6"
#define B_UTF8_OPEN_QUOTE	"\xE2\x80\x9C"
#define B_UTF8_CLOSE_QUOTE	"\xE2\x80\x9D"

#endif	// _INTERFACE_DEFS_H
