/*
 * Finds a menu item by point, step or first letter, giving its index or -1. IndexAt also returns
 * separators and disabled items, which IsSelectable keeps out of the other searches.
 */
#include "MenuSnapshot.h"

#include <cctype>

namespace BPrivate {

int32
MenuSnapshot::IndexAt(BPoint where) const
{
	for (size_t i = 0; i < items.size(); i++) {
		if (items[i].frame.Contains(where))
			return int32(i);
	}
	return -1;
}


bool
MenuSnapshot::IsSelectable(int32 index) const
{
	if (index < 0 || index >= int32(items.size()))
		return false;
	const MenuItemSnapshot& item = items[size_t(index)];
	return !item.separator && item.enabled;
}


int32
MenuSnapshot::NextSelectable(int32 index, int32 direction) const
{
	const int32 count = int32(items.size());
	if (count == 0)
		return -1;
	if (index < 0)
		index = direction > 0 ? -1 : count;
	// Adding count keeps the remainder from going negative: stepping -1 from 0 of 4 gives 3. The
	// last step comes back to a valid starting index, so a lone selectable item finds itself.
	for (int32 step = 1; step <= count; step++) {
		const int32 candidate = ((index + direction * step) % count + count)
			% count;
		if (IsSelectable(candidate))
			return candidate;
	}
	return -1;
}


int32
MenuSnapshot::ItemForLetter(char letter) const
{
	const int lower = std::tolower(uint8(letter));
	for (size_t i = 0; i < items.size(); i++) {
		const std::string& label = items[i].label;
		if (!label.empty() && std::tolower(uint8(label[0])) == lower
			&& IsSelectable(int32(i))) {
			return int32(i);
		}
	}
	return -1;
}

}	// namespace BPrivate
