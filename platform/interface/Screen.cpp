/*
 * Answers queries about the one main screen. The id is kept as given, and a window passed to the
 * constructor is ignored. ColorSpace and Frame check the id through IsValid, while the color calls
 * work the same for any id.
 */
#include <Screen.h>

#include <Display.h>
#include <InterfaceDefs.h>

#include "ColorIndexer.h"

BScreen::BScreen(screen_id id)
	:
	fID(id)
{
}


BScreen::BScreen(BWindow*)
	:
	fID(B_MAIN_SCREEN_ID)
{
}


BScreen::~BScreen() = default;


bool
BScreen::IsValid()
{
	return fID.id == B_MAIN_SCREEN_ID.id;
}


status_t
BScreen::SetToNext()
{
	// The main screen is the only one.
	return B_ERROR;
}


color_space
BScreen::ColorSpace()
{
	return IsValid() ? B_RGB32 : B_NO_COLOR_SPACE;
}


BRect
BScreen::Frame()
{
	if (!IsValid())
		return BRect();
	return BPrivate::Display::Current()->ScreenFrame();
}


screen_id
BScreen::ID()
{
	return fID;
}


status_t
BScreen::WaitForRetrace()
{
	return B_OK;
}


status_t
BScreen::WaitForRetrace(bigtime_t)
{
	return B_OK;
}


const color_map*
BScreen::ColorMap()
{
	return system_colors();
}


uint8
BScreen::IndexForColor(rgb_color color)
{
	return IndexForColor(color.red, color.green, color.blue, color.alpha);
}


uint8
BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	// Only a fully transparent color gets the magic index; an alpha of 1 is matched as if opaque.
	if (alpha == 0)
		return B_TRANSPARENT_MAGIC_CMAP8;
	return BPrivate::ColorIndexer::IndexFor(red, green, blue);
}


rgb_color
BScreen::ColorForIndex(uint8 index)
{
	return system_colors()->color_list[index];
}


uint8
BScreen::InvertIndex(uint8 index)
{
	return system_colors()->inversion_map[index];
}
