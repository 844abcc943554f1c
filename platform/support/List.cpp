/*
 * Keeps an ordered sequence of raw pointers in one vector, fItems, and steers that vector's
 * capacity itself. Members that insert call _Resize with the coming size before they touch the
 * vector; members that erase call it afterwards, so that spare memory can go back. Indices are
 * checked against CountItems() first, and a bad one gives false or null and changes nothing. There
 * is no locking here, so threads that share a list must serialise their calls.
 */
#include <List.h>

#include <algorithm>


// A block size of zero or less becomes 1, because _Resize divides by it.
BList::BList(int32 blockSize)
	:
	fBlockSize(blockSize > 0 ? blockSize : 1)
{
	fItems.reserve(fBlockSize);
}


BList::BList(const BList& other)
	:
	fBlockSize(other.fBlockSize)
{
	// Reserving first lets the vector assignment fill this allocation instead of choosing its own.
	_Resize(other.fItems.size());
	fItems = other.fItems;
}


BList::~BList() = default;


BList&
BList::operator=(const BList& other)
{
	if (this != &other) {
		fBlockSize = other.fBlockSize;
		_Resize(other.fItems.size());
		fItems = other.fItems;
	}
	return *this;
}


bool
BList::operator==(const BList& other) const
{
	// Compares the pointers in order, not what they point to; the block size plays no part.
	return fItems == other.fItems;
}


bool
BList::operator!=(const BList& other) const
{
	return !(*this == other);
}


// The allocation is always a whole number of blocks. It grows by at least
// half of itself, so that long lists are not copied over and over, and
// gives memory back once three quarters of it are unused.
void
BList::_Resize(size_t count)
{
	size_t block = static_cast<size_t>(fBlockSize);
	auto roundUp = [block](size_t n) {
		// At least one block, even for n = 0. With blocks of 20, 21 gives 40.
		return std::max<size_t>((n + block - 1) / block, 1) * block;
	};
	size_t capacity = fItems.capacity();
	if (count > capacity) {
		// With blocks of 20 and a capacity of 40, asking for 41 compares 41 with 60 and reserves
		// 60.
		fItems.reserve(roundUp(std::max(count, capacity + capacity / 2)));
	} else if (capacity > block && count < capacity / 4) {
		// Twice the count is kept as headroom, so that the next few additions do not grow the list
		// again. With blocks of 20, a capacity of 80 and 19 items left, 38 rounds up to 40.
		std::vector<void*> smaller;
		smaller.reserve(roundUp(count * 2));
		smaller.assign(fItems.begin(), fItems.end());
		fItems.swap(smaller);
	}
}


bool
BList::AddItem(void* item)
{
	_Resize(fItems.size() + 1);
	fItems.push_back(item);
	return true;
}


bool
BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > CountItems())
		return false;
	// Must come before begin() is taken, since growing invalidates iterators. An index equal to
	// CountItems() appends.
	_Resize(fItems.size() + 1);
	fItems.insert(fItems.begin() + index, item);
	return true;
}


bool
BList::AddList(const BList* list)
{
	return list != nullptr && AddList(list, CountItems());
}


bool
BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > CountItems())
		return false;
	// Copy first: list may be this very list.
	std::vector<void*> added = list->fItems;
	_Resize(fItems.size() + added.size());
	fItems.insert(fItems.begin() + index, added.begin(), added.end());
	return true;
}


bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}


void*
BList::RemoveItem(int32 index)
{
	// A null result is ambiguous: the index may be bad, or the stored pointer may itself be null.
	if (index < 0 || index >= CountItems())
		return nullptr;
	void* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	_Resize(fItems.size());
	return item;
}


bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= CountItems() || count < 0)
		return false;
	// The count is cut to what follows index: with 5 items, index 3 and count 10 remove 2. A count
	// of 0 at a valid index succeeds and removes nothing.
	count = std::min(count, CountItems() - index);
	fItems.erase(fItems.begin() + index, fItems.begin() + index + count);
	_Resize(fItems.size());
	return true;
}


bool
BList::ReplaceItem(int32 index, void* item)
{
	if (index < 0 || index >= CountItems())
		return false;
	fItems[index] = item;
	return true;
}


void
BList::MakeEmpty()
{
	fItems.clear();
	_Resize(0);
}


void
BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	if (compareFunc == nullptr)
		return;
	// A merge sort: stable, and safe with a compare function that is not
	// a strict ordering.
	std::stable_sort(fItems.begin(), fItems.end(),
		[compareFunc](void* const& a, void* const& b) {
			return compareFunc(&a, &b) < 0;
		});
}


bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	int32 count = CountItems();
	if (indexA < 0 || indexA >= count || indexB < 0 || indexB >= count)
		return false;
	std::swap(fItems[indexA], fItems[indexB]);
	return true;
}


bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	int32 count = CountItems();
	if (fromIndex < 0 || fromIndex >= count || toIndex < 0 || toIndex >= count)
		return false;
	auto begin = fItems.begin();
	// Rotating shifts the items in between by one place. In A B C D, moving 0 to 2 gives B C A D,
	// and moving 3 to 1 gives A D B C. Equal indices change nothing and still give true.
	if (fromIndex < toIndex)
		std::rotate(begin + fromIndex, begin + fromIndex + 1, begin + toIndex + 1);
	else if (fromIndex > toIndex)
		std::rotate(begin + toIndex, begin + fromIndex, begin + fromIndex + 1);
	return true;
}


void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}


void*
BList::FirstItem() const
{
	return fItems.empty() ? nullptr : fItems.front();
}


void*
BList::LastItem() const
{
	return fItems.empty() ? nullptr : fItems.back();
}


void*
BList::Items() const
{
	// Points straight into the vector's storage, so a later call that adds or removes items can
	// leave it dangling.
	return const_cast<void**>(fItems.data());
}


bool
BList::HasItem(const void* item) const
{
	return IndexOf(item) >= 0;
}


int32
BList::IndexOf(const void* item) const
{
	// A linear search by pointer value; the first match wins.
	auto found = std::find(fItems.begin(), fItems.end(), item);
	if (found == fItems.end())
		return -1;
	return static_cast<int32>(found - fItems.begin());
}


void
BList::DoForEach(bool (*func)(void* item))
{
	if (func == nullptr)
		return;
	// A snapshot, so that a function changing the list cannot make us
	// read past its end.
	std::vector<void*> items = fItems;
	for (void* item : items) {
		if (func(item))
			break;
	}
}


void
BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == nullptr)
		return;
	// As above, func sees the items as they were at the start: one removed by an earlier call is
	// still passed, one added is not.
	std::vector<void*> items = fItems;
	for (void* item : items) {
		if (func(item, arg))
			break;
	}
}
