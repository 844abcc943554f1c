// The desktop's drag-and-drop protocol on X11 (XDND), spoken by the
// display itself. SDL answers every drop as taken, and from the pointer
// at drop time rather than from the point the source gives: the
// protocol's messages to the program's windows are renamed as they come
// from the server (see NativeDesktop::TakeDropProtocol), so that SDL
// never sees them, and come here instead. The display says at each
// position whether it would take the files there, fetches the list of
// files at the drop and tells the source at the end whether they were
// taken, so a source never counts as copied what nobody took.
//
// No X or SDL type but SDL_Window shows here; every call is for the
// display's thread.
#ifndef _PELKO_NATIVE_DROPS_H
#define _PELKO_NATIVE_DROPS_H

#include <SupportDefs.h>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace BPrivate {

class NativeDrops {
public:
	// One message of a drag in progress.
	struct Step {
		enum Kind {
			kEnter,
			kPosition,
			kLeave,
			kDrop,
		};
		Kind			kind = kEnter;
		uint64			window = 0;		// the program's window
		uint64			source = 0;		// the source's window
		int32			version = 0;	// of the protocol (enter)
		// Whether the source offers a list of files (enter).
		bool			offersFiles = false;
		int32			x = 0;			// the point, screen pixels
		int32			y = 0;			// (position)
		uint32			time = 0;		// the server's (position, drop)
	};

	// The step a message SDL passed on holds; false for any other
	// message.
	static	bool			ReadStep(const SDL_SysWMmsg* message,
								Step* step);
	// Answers a position: whether the files would be taken there.
	static	void			AnswerPosition(SDL_Window* window,
								const Step& position, bool take);
	// Asks the source for its list of files, at the drop; it comes as a
	// message NativeDesktop::DroppedList reads. False when it cannot be
	// asked.
	static	bool			RequestList(SDL_Window* window,
								const Step& drop);
	// Tells the source whether its files were taken (copied) or not.
	static	void			Finish(SDL_Window* window, uint64 source,
								bool taken);
};

}	// namespace BPrivate

#endif	// _PELKO_NATIVE_DROPS_H
