/*
 * Decides which surface receives each kind of input and which window is active, from one list of
 * entries kept topmost first. Calls that change the order or the activation append to the caller's
 * Changes list, which must not be null, and the display carries those out afterwards. Capture,
 * press and hover are held as surface ids, with 0 for none. Showing, activating and focus reports
 * all lead to _Raise and _SetActive, so the list order and fActive change together with what is
 * reported.
 */
#include "WindowStack.h"

#include <algorithm>

namespace BPrivate {

// #pragma mark - The surfaces


void
WindowStack::Add(surface_id id, const Kind& kind, BRect frame)
{
	// 0 stands for no surface everywhere else, and a second entry with the same id could not be
	// reached by _Find.
	if (id <= 0 || _Find(id) != nullptr)
		return;
	Entry entry;
	entry.id = id;
	entry.kind = kind;
	entry.frame = frame;
	fEntries.push_back(entry);
}


void
WindowStack::Remove(surface_id id, Changes* changes)
{
	auto found = std::find_if(fEntries.begin(), fEntries.end(),
		[id](const Entry& entry) { return entry.id == id; });
	if (found == fEntries.end())
		return;
	fEntries.erase(found);
	_Forget(id);
	if (fHover == id)
		fHover = 0;
	if (fActive == id) {
		// The window is gone: nobody to tell that it lost activation.
		fActive = 0;
		// fActive is already 0, so if no window can take over, _SetActive(0) finds nothing to
		// change and reports nothing.
		_ActivateTopmost(changes);
	}
}


void
WindowStack::SetFrame(surface_id id, BRect frame)
{
	if (Entry* entry = _Find(id))
		entry->frame = frame;
}


void
WindowStack::Show(surface_id id, Changes* changes)
{
	Entry* entry = _Find(id);
	if (entry == nullptr || entry->visible)
		return;
	const surface_id previous = fActive;
	entry->visible = true;
	if (TakesFocus(id)) {
		Activate(id, changes);
		return;
	}
	_Raise(id, changes);
	// A popup leaves the keyboard focus where it was.
	if (const Entry* active = _Find(previous))
		_Focus(active, changes);
}


void
WindowStack::Hide(surface_id id, Changes* changes)
{
	Entry* entry = _Find(id);
	if (entry == nullptr || !entry->visible)
		return;
	// Cleared before a successor is sought, so that a hidden modal window no longer blocks the
	// others. fActive still names this window, which is therefore told that it lost activation,
	// unlike one being removed.
	entry->visible = false;
	_Forget(id);
	if (fActive == id)
		_ActivateTopmost(changes);
	else if (const Entry* active = _Find(fActive))
		_Focus(active, changes);
}


void
WindowStack::Activate(surface_id id, Changes* changes)
{
	if (!IsVisible(id))
		return;
	_Raise(id, changes);
	if (!TakesFocus(id))
		return;
	// The modal window keeps its place above the program's windows and
	// the keyboard.
	surface_id target = id;
	// Looked up after the raise, yet the modal window still ends in front: activating A while M is
	// modal gives raised A, raised M, focused M, activated M (if it was not active already).
	const surface_id modal = TopModal();
	if (modal != 0 && modal != id) {
		target = modal;
		_Raise(target, changes);
	}
	_Focus(_Find(target), changes);
	_SetActive(target, changes);
}


// #pragma mark - What the desktop reports


surface_id
WindowStack::FocusOffered(surface_id id) const
{
	if (!TakesFocus(id))
		return 0;
	const surface_id modal = TopModal();
	return modal != 0 ? modal : id;
}


void
WindowStack::FocusGained(surface_id id, Changes* changes)
{
	if (!TakesFocus(id) || id == fActive)
		return;
	// Activate also asks for the desktop's focus, which takes it back from the blocked window. The
	// normal path below adds no kFocused, since the desktop has already moved the focus.
	if (BlockedByModal(id)) {
		Activate(TopModal(), changes);
		return;
	}
	_Raise(id, changes);
	_SetActive(id, changes);
}


void
WindowStack::FocusLeftProgram(Changes* changes)
{
	_SetActive(0, changes);
}


// #pragma mark - Input


surface_id
WindowStack::Press(surface_id under, uint32 button, Changes* changes)
{
	// A capture wins over a held press, and both win over what lies under the pointer, so a second
	// button goes to the surface that got the first one. An undelivered press leaves fButtons and
	// fPressed alone.
	surface_id target = 0;
	if (fCapture != 0)
		target = fCapture;
	else if (fPressed != 0)
		target = fPressed;
	else if (under != 0 && BlockedByModal(under)) {
		// As a window manager does: the modal window comes forward.
		Activate(TopModal(), changes);
	} else if (_Find(under) != nullptr)
		target = under;
	if (target == 0)
		return 0;
	fButtons |= button;
	fPressed = target;
	if (TakesFocus(target))
		Activate(target, changes);
	return target;
}


surface_id
WindowStack::Release(surface_id under, uint32 button)
{
	fButtons &= ~button;
	// A release nobody pressed for reaches no window the modal one blocks.
	surface_id target = DropTarget(under);
	// fPressed is read before it is cleared, so the last release still reaches the surface that
	// was pressed. With buttons 0x03 held, releasing 0x01 leaves 0x02 and the hold stays.
	if (fCapture != 0)
		target = fCapture;
	else if (fPressed != 0)
		target = fPressed;
	if (fButtons == 0)
		fPressed = 0;
	return _Find(target) != nullptr ? target : 0;
}


surface_id
WindowStack::Move(surface_id under, surface_id* left)
{
	// Unlike presses, moves are not checked against the modal window: a blocked window still hears
	// the pointer pass over it.
	surface_id target = under;
	if (fCapture != 0)
		target = fCapture;
	else if (fPressed != 0)
		target = fPressed;
	if (_Find(target) == nullptr)
		target = 0;
	if (left != nullptr)
		*left = fHover != target ? fHover : 0;
	fHover = target;
	return target;
}


bool
WindowStack::PointerLeft(surface_id id)
{
	// While a press or a capture holds the pointer, the surface keeps receiving moves, so leaving
	// its area does not count.
	if (id == 0 || fHover != id || fPressed != 0 || fCapture != 0)
		return false;
	fHover = 0;
	return true;
}


surface_id
WindowStack::WheelTarget(surface_id under) const
{
	// Only a capture redirects the wheel; a held button does not.
	if (fCapture != 0)
		return fCapture;
	return DropTarget(under);
}


surface_id
WindowStack::DropTarget(surface_id under) const
{
	if (_Find(under) == nullptr || BlockedByModal(under))
		return 0;
	return under;
}


surface_id
WindowStack::KeyTarget() const
{
	for (const Entry& entry : fEntries) {
		if (entry.visible && entry.kind.popup)
			return entry.id;
	}
	if (const surface_id modal = TopModal())
		return modal;
	return fActive;
}


void
WindowStack::SetCapture(surface_id id)
{
	fCapture = _Find(id) != nullptr ? id : 0;
}


// #pragma mark - Reading the state


surface_id
WindowStack::SurfaceAt(BPoint where) const
{
	// Popups lie above every window, whatever the order they were raised.
	for (const bool popups : { true, false }) {
		for (const Entry& entry : fEntries) {
			if (entry.visible && entry.kind.popup == popups
				&& entry.frame.Contains(where)) {
				return entry.id;
			}
		}
	}
	return 0;
}


surface_id
WindowStack::TopModal() const
{
	for (const Entry& entry : fEntries) {
		if (entry.visible && entry.kind.modal && !entry.kind.popup)
			return entry.id;
	}
	return 0;
}


bool
WindowStack::BlockedByModal(surface_id id) const
{
	const Entry* entry = _Find(id);
	const surface_id modal = TopModal();
	return entry != nullptr && modal != 0 && modal != id
		&& !entry->kind.popup;
}


bool
WindowStack::IsVisible(surface_id id) const
{
	const Entry* entry = _Find(id);
	return entry != nullptr && entry->visible;
}


bool
WindowStack::TakesFocus(surface_id id) const
{
	const Entry* entry = _Find(id);
	return entry != nullptr && entry->TakesFocus();
}


std::vector<surface_id>
WindowStack::Order() const
{
	std::vector<surface_id> order;
	for (const Entry& entry : fEntries)
		order.push_back(entry.id);
	return order;
}


// #pragma mark - private


WindowStack::Entry*
WindowStack::_Find(surface_id id)
{
	for (Entry& entry : fEntries) {
		if (entry.id == id)
			return &entry;
	}
	return nullptr;
}


const WindowStack::Entry*
WindowStack::_Find(surface_id id) const
{
	for (const Entry& entry : fEntries) {
		if (entry.id == id)
			return &entry;
	}
	return nullptr;
}


void
WindowStack::_Raise(surface_id id, Changes* changes)
{
	auto found = std::find_if(fEntries.begin(), fEntries.end(),
		[id](const Entry& each) { return each.id == id; });
	if (found == fEntries.end())
		return;
	// Moves the entry to the front and keeps the order of the rest: raising C in A, B, C gives C,
	// A, B. Pointers and iterators into fEntries then refer to other entries, so callers look
	// theirs up again.
	std::rotate(fEntries.begin(), found, found + 1);
	changes->push_back({ Change::kRaised, id });
	// Popups lie above every window, whatever was raised last.
	if (fEntries.front().kind.popup)
		return;
	for (const Entry& popup : fEntries) {
		if (popup.visible && popup.kind.popup)
			changes->push_back({ Change::kRaised, popup.id });
	}
}


void
WindowStack::_Focus(const Entry* entry, Changes* changes)
{
	if (entry->visible && entry->TakesFocus())
		changes->push_back({ Change::kFocused, entry->id });
}


void
WindowStack::_SetActive(surface_id id, Changes* changes)
{
	// Nothing is reported for an unchanged id. Otherwise the old window is told before the new
	// one, and 0 on either side simply leaves out its half.
	if (id == fActive)
		return;
	if (_Find(fActive) != nullptr)
		changes->push_back({ Change::kDeactivated, fActive });
	fActive = id;
	if (_Find(fActive) != nullptr)
		changes->push_back({ Change::kActivated, fActive });
}


void
WindowStack::_ActivateTopmost(Changes* changes)
{
	for (const Entry& entry : fEntries) {
		if (entry.id != fActive && entry.visible && entry.TakesFocus()) {
			// Raising reorders the entries: the loop ends here.
			const surface_id id = entry.id;
			Activate(id, changes);
			return;
		}
	}
	_SetActive(0, changes);
}


// fButtons is kept, as the buttons are still down; their release then goes by what lies under the
// pointer.
void
WindowStack::_Forget(surface_id id)
{
	// A surface that cannot be seen holds neither the pointer nor a press.
	if (fCapture == id)
		fCapture = 0;
	if (fPressed == id)
		fPressed = 0;
}

}	// namespace BPrivate
