// The window manager's rules, as every display follows them: the order of
// the surfaces, popups above the windows, a modal window blocking the
// others, where keys, the pointer and a press go, which window is active.
// Plain bookkeeping: it knows no desktop and takes no lock (its display
// serialises the calls). What a desktop must be told (raise, focus) and
// what the windows must hear (activation) comes back as a list of
// changes, in the order they happened.
//
// The rules:
// - Showing or activating a window raises it; a popup never becomes
//   active, nor a window that avoids the focus.
// - While a modal window is visible, activation goes to the topmost modal
//   window instead; a press, a wheel turn or a drop on another window is
//   not delivered, and a press there brings the modal window forward.
// - Keys go to the topmost visible popup, else to the topmost visible
//   modal window, else to the active window.
// - A press holds the pointer for its surface until the last button is
//   released; a capture (an open menu) holds it for as long as it is set.
// - A hidden or removed active window hands activation to the topmost
//   visible window that takes the focus.
#ifndef _PELKO_WINDOW_STACK_H
#define _PELKO_WINDOW_STACK_H

#include <vector>

#include <Rect.h>
#include <SupportDefs.h>

#include "Display.h"

namespace BPrivate {

class WindowStack {
public:
	struct Kind {
		bool	popup = false;
		bool	modal = false;
		bool	avoidFocus = false;
	};

	struct Change {
		enum What {
			kRaised,		// bring the surface to the front of the desktop
			kFocused,		// give it the desktop's keyboard focus
			kDeactivated,	// B_WINDOW_ACTIVATED, "active" false
			kActivated,		// B_WINDOW_ACTIVATED, "active" true
		};
		What		what;
		surface_id	id;

		bool operator==(const Change& other) const
			{ return what == other.what && id == other.id; }
	};
	typedef std::vector<Change> Changes;

	// --- The surfaces ---
	// A new surface, hidden, below the others.
			void			Add(surface_id id, const Kind& kind, BRect frame);
	// Nobody is told that a removed surface lost activation.
			void			Remove(surface_id id, Changes* changes);
			void			SetFrame(surface_id id, BRect frame);
			void			Show(surface_id id, Changes* changes);
			void			Hide(surface_id id, Changes* changes);
			void			Activate(surface_id id, Changes* changes);

	// --- What the desktop reports ---
	// The desktop offers the keyboard focus to the surface: the one that
	// should take it, 0 for none.
			surface_id		FocusOffered(surface_id id) const;
	// The desktop gave the surface the keyboard focus.
			void			FocusGained(surface_id id, Changes* changes);
	// The keyboard focus went to another program.
			void			FocusLeftProgram(Changes* changes);

	// --- Input; under is the surface under the pointer, 0 for none ---
	// The surface a press goes to, 0 when it is not delivered; it holds
	// the pointer until the last button is released.
			surface_id		Press(surface_id under, uint32 button,
								Changes* changes);
	// The surface a release goes to, 0 for none.
			surface_id		Release(surface_id under, uint32 button);
	// The surface a move goes to; left is set to the surface the pointer
	// left (which hears of it once more), else 0.
			surface_id		Move(surface_id under, surface_id* left);
	// The desktop says the pointer left the surface: true when it should
	// hear of it once more (it does not hold the pointer).
			bool			PointerLeft(surface_id id);
			surface_id		WheelTarget(surface_id under) const;
			surface_id		DropTarget(surface_id under) const;
			surface_id		KeyTarget() const;

	// While set, every mouse message goes to this surface; 0 releases.
			void			SetCapture(surface_id id);
			surface_id		Capture() const { return fCapture; }

	// --- Reading the state ---
	// The topmost visible surface containing the screen point (popups
	// first), 0 for none.
			surface_id		SurfaceAt(BPoint where) const;
			surface_id		TopModal() const;
			bool			BlockedByModal(surface_id id) const;
			surface_id		Active() const { return fActive; }
			uint32			Buttons() const { return fButtons; }
			bool			IsVisible(surface_id id) const;
			bool			TakesFocus(surface_id id) const;
	// Topmost first, hidden ones too.
			std::vector<surface_id> Order() const;

private:
	struct Entry {
		surface_id	id = 0;
		Kind		kind;
		BRect		frame;
		bool		visible = false;

		bool TakesFocus() const
			{ return !kind.popup && !kind.avoidFocus; }
	};

			Entry*			_Find(surface_id id);
			const Entry*	_Find(surface_id id) const;
			void			_Raise(surface_id id, Changes* changes);
			void			_Focus(const Entry* entry, Changes* changes);
			void			_SetActive(surface_id id, Changes* changes);
			void			_ActivateTopmost(Changes* changes);
			void			_Forget(surface_id id);

			std::vector<Entry> fEntries;	// topmost first
			surface_id		fActive = 0;
			surface_id		fCapture = 0;
			surface_id		fPressed = 0;	// holds the pressed buttons
			surface_id		fHover = 0;		// last under the pointer
			uint32			fButtons = 0;
};

}	// namespace BPrivate

#endif	// _PELKO_WINDOW_STACK_H
