// The desktop display's drops: on X11 the display speaks the desktop's
// drag-and-drop protocol itself (see NativeDrops.h), elsewhere SDL's drop
// events bring the files. See SdlDisplay.h.
#include "SdlDisplay.h"

#include <SDL.h>

#include "InputMessage.h"
#include "NativeDrops.h"
#include "SdlDisplaySurface.h"

namespace BPrivate {


void
SdlDisplay::_DropStep(const NativeDrops::Step& step)
{
	Surface* target = _FindByX11Window(step.window);
	if (target == nullptr)
		return;
	const bool known = step.source == fDrag.source;
	switch (step.kind) {
		case NativeDrops::Step::kEnter:
			fDrag = Drag();
			fDrag.source = step.source;
			fDrag.offersFiles = step.offersFiles;
			break;

		case NativeDrops::Step::kPosition:
			// The point of the protocol, not the pointer's: a source
			// may drag without moving it.
			fDrag.where = fUnits.ToUnits(step.x, step.y);
			fDrag.takes = known && fDrag.offersFiles
				&& _TakesDropAt(target, fDrag.where);
			NativeDrops::AnswerPosition(target->window, step, fDrag.takes);
			break;

		case NativeDrops::Step::kLeave:
			if (known)
				fDrag = Drag();
			break;

		case NativeDrops::Step::kDrop:
			if (known && fDrag.takes && !fDrag.fetching
				&& NativeDrops::RequestList(target->window, step)) {
				fDrag.fetching = true;
				break;
			}
			NativeDrops::Finish(target->window, step.source, false);
			if (known)
				fDrag = Drag();
			break;
	}
}


bool
SdlDisplay::_TakesDropAt(Surface* target, BPoint where)
{
	return fStack.DropTarget(target->id) == target->id
		&& target->frame.Contains(DesktopUnits::Whole(where));
}


void
SdlDisplay::_NativeDrop(Surface* target, const std::string& list)
{
	if (target == nullptr || !fDrag.fetching)
		return;
	const Drag drag = fDrag;
	fDrag = Drag();
	const std::vector<entry_ref> refs = fDrops.RefsOfList(list);
	if (refs.empty() || !_TakesDropAt(target, drag.where)) {
		NativeDrops::Finish(target->window, drag.source, false);
		return;
	}
	// The source hears of the drop once the window has handed it to its
	// views: whether one of them took the files.
	const int64 drop = fNextDrop++;
	fDropAnswers[drop] = DropAnswer{ target->id, drag.source };
	_PostDrop(target, refs, drag.where, drop);
}


void
SdlDisplay::_DropComplete(uint32 windowID)
{
	uint32 dropWindow = 0;
	std::vector<entry_ref> refs;
	if (!fDrops.Complete(windowID, &dropWindow, &refs))
		return;
	// SDL gives no point with its drops: the pointer is where the user
	// let the files go.
	const BPoint where = _GlobalPointer();
	Surface* target = _FindByWindowID(dropWindow);
	if (target == nullptr)
		target = _Find(fStack.SurfaceAt(DesktopUnits::Whole(where)));
	if (target != nullptr)
		_PostDrop(target, refs, where);
}


void
SdlDisplay::_PostDrop(Surface* target, const std::vector<entry_ref>& refs,
	BPoint where, int64 drop)
{
	if (refs.empty() || fStack.DropTarget(target->id) == 0)
		return;
	BMessage message = InputMessage::Drop(refs, DesktopUnits::Whole(where));
	if (drop != 0)
		message.AddInt64("be:drop", drop);
	_Post(target, false, std::move(message));
}


void
SdlDisplay::_AnswerDrop(int64 drop, bool taken)
{
	auto found = fDropAnswers.find(drop);
	if (found == fDropAnswers.end())
		return;
	if (Surface* surface = _Find(found->second.surface))
		NativeDrops::Finish(surface->window, found->second.source, taken);
	fDropAnswers.erase(found);
}


void
SdlDisplay::_RefuseDropsOf(surface_id id)
{
	// A window that goes before it handled a drop took nothing.
	Surface* surface = _Find(id);
	for (auto each = fDropAnswers.begin(); each != fDropAnswers.end();) {
		if (each->second.surface != id) {
			++each;
			continue;
		}
		if (surface != nullptr)
			NativeDrops::Finish(surface->window, each->second.source, false);
		each = fDropAnswers.erase(each);
	}
}

}	// namespace BPrivate
