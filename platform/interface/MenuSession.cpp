#include "MenuSession.h"

#include <algorithm>
#include <cctype>

#include <Display.h>
#include <Message.h>

#include "MenuWindow.h"

namespace BPrivate {

namespace {

// One trip through menus at a time, in the whole program.
std::mutex sCurrentLock;
std::weak_ptr<MenuSession> sCurrent;


void
post(const BMessenger& target, BMessage& message)
{
	// Never wait for room: the session's lock may be held.
	target.SendMessage(&message, (BHandler*)NULL, 0);
}

}	// namespace


MenuSession::MenuSession(BMessenger bar,
	std::shared_ptr<const MenuSnapshot> root, BRect barFrame)
	:
	fBar(bar),
	fRoot(std::move(root)),
	fBarFrame(barFrame),
	fScreen(Display::Current()->ScreenFrame()),
	fBarSelected(-1),
	fSinkSurface(0),
	fOpeningPress(false),
	fOver(false)
{
}


MenuSession::~MenuSession() = default;


void
MenuSession::Open(int32 index, bool byKeyboard)
{
	std::shared_ptr<MenuSession> previous;
	{
		std::lock_guard<std::mutex> lock(sCurrentLock);
		previous = sCurrent.lock();
		sCurrent = shared_from_this();
	}
	if (previous != NULL && previous.get() != this)
		previous->Close();

	std::lock_guard<std::mutex> lock(fLock);
	if (fOver)
		return;
	fOpeningPress = !byKeyboard;
	_SwitchBar(index, byKeyboard);
}


void
MenuSession::Pointer(uint32 what, BPoint where, uint32 buttons)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fOver)
		return;
	const Hit hit = _HitAt(where);
	switch (what) {
		case B_MOUSE_MOVED:
			if (hit.kind == kHitLevel)
				_Select(hit.level, hit.item, true);
			else if (hit.kind == kHitBar && hit.item >= 0
				&& hit.item != fBarSelected) {
				_SwitchBar(hit.item, false);
			} else if (hit.kind == kHitNothing && !fLevels.empty()) {
				// Off the menus: the deepest one shows no choice, unless
				// the choice is the submenu open beside it.
				Level& deepest = fLevels.back();
				if (deepest.selected >= 0) {
					deepest.selected = -1;
					BMessage select(kMenuPopupSelect);
					select.AddInt32("index", -1);
					post(deepest.window, select);
				}
			}
			break;

		case B_MOUSE_DOWN:
			if (hit.kind == kHitNothing) {
				_Close();
				return;
			}
			if (hit.kind == kHitBar) {
				if (hit.item == fBarSelected || hit.item < 0) {
					_Close();
					return;
				}
				_SwitchBar(hit.item, false);
			} else
				_Select(hit.level, hit.item, true);
			break;

		case B_MOUSE_UP:
		{
			const bool opening = fOpeningPress;
			if (buttons == 0)
				fOpeningPress = false;
			if (hit.kind == kHitLevel) {
				const MenuSnapshot* menu = fLevels[size_t(hit.level)].menu;
				if (menu->IsSelectable(hit.item)
					&& menu->items[size_t(hit.item)].submenu == nullptr) {
					_Choose(hit.level, hit.item);
				}
			} else if (hit.kind == kHitBar) {
				// The release of the press that opened a menu leaves it
				// open; a bar item without a menu is chosen.
				if (hit.item >= 0 && hit.item == fBarSelected
					&& fRoot->IsSelectable(hit.item)
					&& fRoot->items[size_t(hit.item)].submenu == nullptr) {
					_ChooseBarItem(hit.item);
				}
			} else if (!opening || buttons == 0) {
				_Close();
			}
			break;
		}
	}
}


void
MenuSession::Key(int32 rawChar, const char* bytes)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fOver)
		return;
	const int32 deepest = int32(fLevels.size()) - 1;
	const int32 barCount = int32(fRoot->items.size());
	auto neighbour = [&](int32 direction) {
		if (barCount == 0)
			return;
		const int32 next = fRoot->NextSelectable(fBarSelected, direction);
		if (next >= 0 && next != fBarSelected)
			_SwitchBar(next, true);
	};

	switch (rawChar) {
		case B_ESCAPE:
			if (deepest >= 1)
				_CloseFrom(deepest);
			else
				_Close();
			return;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
			if (deepest >= 0) {
				Level& level = fLevels[size_t(deepest)];
				const int32 next = level.menu->NextSelectable(level.selected,
					rawChar == B_UP_ARROW ? -1 : 1);
				if (next >= 0)
					_Select(deepest, next, false);
			}
			return;
		case B_RIGHT_ARROW:
			if (deepest >= 0) {
				Level& level = fLevels[size_t(deepest)];
				if (level.menu->IsSelectable(level.selected)
					&& level.menu->items[size_t(level.selected)].submenu
						!= nullptr) {
					_OpenSubmenu(deepest, level.selected, true);
					return;
				}
			}
			neighbour(1);
			return;
		case B_LEFT_ARROW:
			if (deepest >= 1)
				_CloseFrom(deepest);
			else
				neighbour(-1);
			return;
		case B_ENTER:
		case B_SPACE:
			if (deepest >= 0) {
				Level& level = fLevels[size_t(deepest)];
				if (!level.menu->IsSelectable(level.selected))
					return;
				if (level.menu->items[size_t(level.selected)].submenu
						!= nullptr) {
					_OpenSubmenu(deepest, level.selected, true);
				} else
					_Choose(deepest, level.selected);
			} else if (fRoot->IsSelectable(fBarSelected))
				_ChooseBarItem(fBarSelected);
			return;
	}

	// A letter picks the first item whose label begins with it.
	if (deepest < 0 || bytes == NULL || bytes[0] == '\0' || bytes[1] != '\0'
		|| std::isalnum(uint8(bytes[0])) == 0) {
		return;
	}
	Level& level = fLevels[size_t(deepest)];
	const int32 item = level.menu->ItemForLetter(bytes[0]);
	if (item < 0)
		return;
	_Select(deepest, item, false);
	if (level.menu->items[size_t(item)].submenu != nullptr)
		_OpenSubmenu(deepest, item, true);
	else
		_Choose(deepest, item);
}


void
MenuSession::Close()
{
	std::lock_guard<std::mutex> lock(fLock);
	_Close();
}


bool
MenuSession::IsOver()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fOver;
}


// #pragma mark - private


MenuSession::Hit
MenuSession::_HitAt(BPoint where) const
{
	Hit hit;
	for (int32 i = int32(fLevels.size()) - 1; i >= 0; i--) {
		const Level& level = fLevels[size_t(i)];
		if (level.frame.Contains(where)) {
			hit.kind = kHitLevel;
			hit.level = i;
			hit.item = level.menu->IndexAt(where - level.frame.LeftTop());
			return hit;
		}
	}
	if (fBarFrame.Contains(where)) {
		hit.kind = kHitBar;
		hit.item = fRoot->IndexAt(where - fBarFrame.LeftTop());
	}
	return hit;
}


void
MenuSession::_SwitchBar(int32 index, bool byKeyboard)
{
	if (index < 0 || index >= int32(fRoot->items.size()))
		return;
	_CloseFrom(1);
	fLevels.clear();
	fBarSelected = index;
	_TellBar(kMenuBarSelect, index);

	const MenuItemSnapshot& item = fRoot->items[size_t(index)];
	const MenuSnapshot* menu = item.enabled ? item.submenu.get() : nullptr;
	BRect frame(-10, -10, -10, -10);
	if (menu != nullptr) {
		frame = _Place(menu->bounds, BPoint(fBarFrame.left + item.frame.left,
			fBarFrame.bottom + 1), fBarFrame, false);
	}

	if (!fSink.IsValid()) {
		// The sink: the first popup, which holds the pointer until the
		// end.
		fSink = _NewPopup(menu, frame, &fSinkSurface);
		Display::Current()->SetPointerCapture(fSinkSurface);
	} else {
		BMessage show(kMenuPopupSetMenu);
		show.AddPointer("menu", menu);
		show.AddRect("frame", frame);
		post(fSink, show);
	}
	if (menu == nullptr)
		return;

	Level level;
	level.menu = menu;
	level.window = fSink;
	level.surface = fSinkSurface;
	level.frame = frame;
	level.parentItem = index;
	fLevels.push_back(level);
	if (byKeyboard)
		_Select(0, menu->NextSelectable(-1, 1), false);
}


void
MenuSession::_Select(int32 levelIndex, int32 item, bool openSubmenu)
{
	if (levelIndex < 0 || levelIndex >= int32(fLevels.size()))
		return;
	Level& level = fLevels[size_t(levelIndex)];
	if (!level.menu->IsSelectable(item))
		item = -1;
	if (item == level.selected) {
		// Back on the item whose submenu is open: the submenu stays.
		return;
	}
	_CloseFrom(levelIndex + 1);
	level.selected = item;
	BMessage select(kMenuPopupSelect);
	select.AddInt32("index", item);
	post(level.window, select);
	// The pointer resting on an item opens its submenu; the keyboard
	// opens it with Right or Enter.
	if (openSubmenu && item >= 0
		&& level.menu->items[size_t(item)].submenu != nullptr) {
		_OpenSubmenu(levelIndex, item, false);
	}
}


void
MenuSession::_OpenSubmenu(int32 levelIndex, int32 item, bool byKeyboard)
{
	Level& parent = fLevels[size_t(levelIndex)];
	const MenuSnapshot* menu = parent.menu->items[size_t(item)].submenu.get();
	if (menu == nullptr)
		return;
	if (int32(fLevels.size()) > levelIndex + 1) {
		// Already open: the keyboard goes into it.
		if (byKeyboard && fLevels.back().selected < 0) {
			_Select(levelIndex + 1, fLevels[size_t(levelIndex + 1)]
				.menu->NextSelectable(-1, 1), false);
		}
		return;
	}
	const BRect itemFrame = parent.menu->items[size_t(item)].frame
		.OffsetByCopy(parent.frame.LeftTop());
	const float firstTop = menu->items.empty() ? 0
		: menu->items.front().frame.top;
	const BRect frame = _Place(menu->bounds, BPoint(parent.frame.right + 1,
		itemFrame.top - firstTop), parent.frame, true);

	Level level;
	level.menu = menu;
	level.window = _NewPopup(menu, frame, &level.surface);
	level.frame = frame;
	level.parentItem = item;
	fLevels.push_back(level);
	if (byKeyboard) {
		_Select(int32(fLevels.size()) - 1, menu->NextSelectable(-1, 1),
			false);
	}
}


void
MenuSession::_CloseFrom(int32 levelIndex)
{
	// The sink (level 0) stays until the end.
	levelIndex = std::max<int32>(levelIndex, 1);
	while (int32(fLevels.size()) > levelIndex) {
		_ClosePopup(fLevels.back().window, fLevels.back().surface);
		fLevels.pop_back();
	}
}


void
MenuSession::_Choose(int32 levelIndex, int32 item)
{
	// The path from the bar down to the item.
	BMessage invoke(kMenuBarInvoke);
	invoke.AddInt32("path", fBarSelected);
	for (int32 i = 1; i <= levelIndex; i++)
		invoke.AddInt32("path", fLevels[size_t(i)].parentItem);
	invoke.AddInt32("path", item);
	invoke.AddString("label",
		fLevels[size_t(levelIndex)].menu->items[size_t(item)].label.c_str());
	_Close();
	invoke.AddPointer("be:session", this);
	post(fBar, invoke);
}


void
MenuSession::_ChooseBarItem(int32 index)
{
	BMessage invoke(kMenuBarInvoke);
	invoke.AddInt32("path", index);
	invoke.AddString("label", fRoot->items[size_t(index)].label.c_str());
	_Close();
	invoke.AddPointer("be:session", this);
	post(fBar, invoke);
}


void
MenuSession::_Close()
{
	if (fOver)
		return;
	fOver = true;
	_CloseFrom(1);
	fLevels.clear();
	if (fSink.IsValid()) {
		// Hidden before the pointer goes back, so that no event of the
		// moment between reaches the closing popup.
		_ClosePopup(fSink, fSinkSurface);
		Display::Current()->SetPointerCapture(0);
	}
	_TellBar(kMenuBarEnded, -1);
}


BRect
MenuSession::_Place(BRect bounds, BPoint leftTop, BRect avoid,
	bool beside) const
{
	BRect frame = bounds.OffsetToCopy(leftTop);
	// Inside the screen: a submenu that does not fit on the right opens
	// on the left of its menu; anything else moves in.
	if (frame.right > fScreen.right) {
		if (beside)
			frame.OffsetTo(avoid.left - frame.Width() - 1, frame.top);
		else
			frame.OffsetBy(fScreen.right - frame.right, 0);
	}
	if (frame.bottom > fScreen.bottom)
		frame.OffsetBy(0, fScreen.bottom - frame.bottom);
	if (frame.left < fScreen.left)
		frame.OffsetBy(fScreen.left - frame.left, 0);
	if (frame.top < fScreen.top)
		frame.OffsetBy(0, fScreen.top - frame.top);
	return frame;
}


void
MenuSession::_TellBar(uint32 what, int32 index)
{
	BMessage message(what);
	message.AddInt32("index", index);
	message.AddPointer("be:session", this);
	post(fBar, message);
}


BMessenger
MenuSession::_NewPopup(const MenuSnapshot* menu, BRect frame,
	int32* surface)
{
	MenuWindow* window = new MenuWindow(shared_from_this(), menu, frame);
	*surface = window->_Surface();
	BMessenger messenger(window);
	window->Show();
	return messenger;
}


void
MenuSession::_ClosePopup(const BMessenger& window, int32 surface)
{
	// Off the screen at once, before the chosen item's message goes out:
	// keys typed after the choice must reach the windows, not a popup
	// that has yet to handle its close.
	if (surface != 0)
		Display::Current()->SetVisible(surface, false);
	BMessage close(kMenuPopupClose);
	post(window, close);
}

}	// namespace BPrivate
