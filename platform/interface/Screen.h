// The screen a window is on; there is one, the main screen.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

class BScreen {
public:
							BScreen(screen_id id = B_MAIN_SCREEN_ID);
							BScreen(BWindow* window);
							~BScreen();

			bool			IsValid();
			status_t		SetToNext();

			color_space		ColorSpace();
	// The whole screen in screen coordinates: left-top at 0, 0.
			BRect			Frame();
			screen_id		ID();
			status_t		WaitForRetrace();
			status_t		WaitForRetrace(bigtime_t timeout);

			const color_map* ColorMap();
			uint8			IndexForColor(rgb_color color);
			uint8			IndexForColor(uint8 red, uint8 green,
								uint8 blue, uint8 alpha = 255);
			rgb_color		ColorForIndex(uint8 index);
			uint8			InvertIndex(uint8 index);

private:
			screen_id		fID;
};

#endif	// _SCREEN_H
