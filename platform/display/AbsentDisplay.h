// The display in use when the program chose none: no screen, no input.
// It makes no surface (B_NO_INIT), so a window fails where it would show,
// and it answers every question with nothing: an empty screen, no
// modifiers, no pointer, no clipboard.
#ifndef _PELKO_ABSENT_DISPLAY_H
#define _PELKO_ABSENT_DISPLAY_H

#include "Display.h"

namespace BPrivate {

class AbsentDisplay : public Display {
public:
			surface_id		CreateSurface(const SurfaceOptions& options)
								override;
			void			DestroySurface(surface_id id) override;
			void			SetVisible(surface_id id, bool visible) override;
			void			SetFrame(surface_id id, BRect frame) override;
			void			SetTitle(surface_id id, const char* title)
								override;
			void			Activate(surface_id id) override;
			void			Present(surface_id id, const FrameImage& image,
								BRect dirty) override;
			void			SetPointerCapture(surface_id id) override;
			BRect			ScreenFrame() override;
			uint32			Modifiers() override;
			void			GetPointer(BPoint* where, uint32* buttons)
								override;
			status_t		SetClipboard(const BMessage& data) override;
			status_t		GetClipboard(BMessage* data) override;
};

}	// namespace BPrivate

#endif	// _PELKO_ABSENT_DISPLAY_H
