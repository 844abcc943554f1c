/*
 * Holds one menu entry's text, state and shortcut, and sends its message when it is invoked.
 * Changes to the label, shortcut, mark or enabled state are reported to the owning menu, which
 * then lays out its items again. That layout calls _FitLabel to shorten the label, and drawing and
 * measuring use the result through _ShownLabel. Invoke sends a stamped copy of the message to the
 * item's own target or, without one, to the window of the root menu.
 */
#include <MenuItem.h>

#include <cctype>
#include <cmath>

#include <Menu.h>
#include <String.h>
#include <Message.h>
#include <OS.h>

#include "MenuDrawing.h"


namespace {

// A label longer than twice this is wider than any screen, unless made of
// characters that take no room: only its two ends are measured, so that
// a label of megabytes costs what one of a screen's width does.
const size_t kMeasuredEnd = 8192;
const char kEllipsis[] = "…";


size_t
character_start(const std::string& text, size_t offset)
{
	// Steps back over UTF-8 continuation bytes (10xxxxxx) so that a cut does not split a
	// character: offset 1 in the two bytes of "é" becomes 0.
	while (offset > 0 && (uint8(text[offset]) & 0xc0) == 0x80)
		offset--;
	return offset;
}


std::string
label_within(const BFont& font, const std::string& label, float room)
{
	if (label.size() <= 2 * kMeasuredEnd) {
		if (font.StringWidth(label.c_str()) <= room)
			return label;
		BString shown(label.c_str());
		font.TruncateString(&shown, B_TRUNCATE_MIDDLE, room);
		return shown.String();
	}
	// A label of 20000 bytes gives a head of about the first 8192 and a tail from about byte
	// 11808; what lies between is not measured.
	const std::string head = label.substr(0,
		character_start(label, kMeasuredEnd));
	const std::string tail = label.substr(character_start(label,
		label.size() - kMeasuredEnd));
	BString shown((head + tail).c_str());
	font.TruncateString(&shown, B_TRUNCATE_MIDDLE, room);
	// The ends alone fit: the middle is still left out, and says so.
	if (shown == (head + tail).c_str())
		return head + kEllipsis + tail;
	return shown.String();
}

}	// namespace


BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut,
	uint32 modifiers)
	:
	BInvoker(message, NULL, NULL),
	fLabel(label != NULL ? label : ""),
	fShownRoom(0),
	fShownFitted(false),
	fSubmenu(NULL),
	fMenu(NULL),
	fModifiers(modifiers),
	fShortcut(shortcut),
	fTrigger(0),
	fEnabled(true),
	fMarked(false),
	fSelected(false)
{
}


BMenuItem::BMenuItem(BMenu* menu, BMessage* message)
	:
	BInvoker(message, NULL, NULL),
	fLabel(menu != NULL && menu->Name() != NULL ? menu->Name() : ""),
	fShownRoom(0),
	fShownFitted(false),
	fSubmenu(menu),
	fMenu(NULL),
	fModifiers(0),
	fShortcut(0),
	fTrigger(0),
	fEnabled(true),
	fMarked(false),
	fSelected(false)
{
	// Marks the submenu as taken, so that BMenu::AddItem refuses to make a second item for it.
	if (fSubmenu != NULL)
		fSubmenu->fSuperitem = this;
}


BMenuItem::~BMenuItem()
{
	// An item deleted directly leaves its menu first, or the menu would keep a dangling pointer.
	// When the menu itself is being destroyed, fMenu is already NULL.
	if (fMenu != NULL)
		fMenu->RemoveItem(this);
	delete fSubmenu;
}


void
BMenuItem::SetLabel(const char* label)
{
	const std::string newLabel = label != NULL ? label : "";
	if (newLabel == fLabel)
		return;
	fLabel = newLabel;
	// _FitLabel does not compare the label, so without this the old text would still be shown.
	fShownFitted = false;
	if (fMenu != NULL)
		fMenu->_ItemChanged(this);
}


const char*
BMenuItem::Label() const
{
	return fLabel.c_str();
}


void
BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fMenu != NULL)
		fMenu->_ItemChanged(this);
}


bool
BMenuItem::IsEnabled() const
{
	if (!fEnabled)
		return false;
	if (fMenu != NULL && !fMenu->IsEnabled())
		return false;
	// An item whose submenu is disabled counts as disabled, whatever its own flag says.
	return fSubmenu == NULL || fSubmenu->IsEnabled();
}


void
BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	// Set before the calls below, since _MarkChanged ignores an item that is not marked.
	fMarked = marked;
	if (fMenu != NULL) {
		if (marked)
			fMenu->_MarkChanged(this);
		fMenu->_ItemChanged(this);
	}
}


bool
BMenuItem::IsMarked() const
{
	return fMarked;
}


void
BMenuItem::SetTrigger(char trigger)
{
	fTrigger = trigger;
}


char
BMenuItem::Trigger() const
{
	return fTrigger;
}


void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	fModifiers = modifiers;
	// The widest shortcut counts towards a column's width, so the whole menu is laid out again.
	if (fMenu != NULL)
		fMenu->_ItemChanged(this);
}


char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}


BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}


BMenu*
BMenuItem::Menu() const
{
	return fMenu;
}


BRect
BMenuItem::Frame() const
{
	return fFrame;
}


bool
BMenuItem::IsSelected() const
{
	return fSelected;
}


status_t
BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy, so that repeated invocations do not pile them up in the item's
	// own message.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	if (fMenu != NULL)
		copy.AddInt32("index", fMenu->IndexOf(this));
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	// Without a target of its own an item speaks to its menu bar's
	// window.
	if (fMenu == NULL)
		return B_BAD_VALUE;
	BMessenger window = fMenu->_DefaultTarget();
	if (!window.IsValid())
		return B_BAD_VALUE;
	return window.SendMessage(&copy, HandlerForReply(), Timeout());
}


void
BMenuItem::Draw()
{
	if (fMenu == NULL)
		return;
	BPrivate::MenuItemLook look;
	look.frame = fFrame;
	look.label = _ShownLabel().c_str();
	// _ShortcutText returns a temporary; this local keeps its characters alive until DrawItem has
	// run.
	const std::string shortcut = _ShortcutText();
	look.shortcut = shortcut.c_str();
	look.enabled = IsEnabled();
	look.marked = fMarked;
	look.selected = fSelected;
	look.submenu = fSubmenu != NULL;
	look.inRow = fMenu->Layout() == B_ITEMS_IN_ROW;
	BPrivate::MenuDrawing::DrawItem(fMenu, look);
}


void
BMenuItem::DrawContent()
{
	Draw();
}


void
BMenuItem::GetContentSize(float* width, float* height)
{
	BFont font;
	if (fMenu != NULL)
		fMenu->GetFont(&font);
	if (width != NULL)
		*width = std::ceil(font.StringWidth(_ShownLabel().c_str()));
	if (height != NULL)
		*height = BPrivate::MenuDrawing::LineHeight(font);
}


void
BMenuItem::Highlight(bool highlighted)
{
	if (highlighted == fSelected)
		return;
	fSelected = highlighted;
	// The highlight does not affect the layout, so repainting the item's own frame is enough.
	if (fMenu != NULL)
		fMenu->Invalidate(fFrame);
}


std::string
BMenuItem::_ShortcutText() const
{
	if (fShortcut == 0)
		return std::string();
	// The keys as a Linux keyboard names them: Alt is the Command key.
	std::string text;
	if ((fModifiers & B_CONTROL_KEY) != 0)
		text += "Ctrl+";
	if ((fModifiers & B_OPTION_KEY) != 0)
		text += "Win+";
	if ((fModifiers & B_SHIFT_KEY) != 0)
		text += "Shift+";
	// Added for every shortcut, whatever fModifiers holds: 's' with B_SHIFT_KEY gives
	// "Shift+Alt+S".
	text += "Alt+";
	text += char(std::toupper(uint8(fShortcut)));
	return text;
}


void
BMenuItem::_FitLabel(const BFont& font, float room)
{
	// Measuring is repeated only for a new room or font, or after SetLabel has cleared
	// fShownFitted.
	if (fShownFitted && room == fShownRoom && font == fShownFont)
		return;
	fShownLabel = label_within(font, fLabel, room);
	fShownFont = font;
	fShownRoom = room;
	fShownFitted = true;
}


const std::string&
BMenuItem::_ShownLabel() const
{
	return fShownFitted ? fShownLabel : fLabel;
}


void
BMenuItem::_SetMenu(BMenu* menu)
{
	fMenu = menu;
	if (menu == NULL)
		fSelected = false;
}
