/*
 * Tests a growable list of untyped pointers: order, index limits, removal, sorting and iteration.
 * The entries point into a fixed array of numbers, so a test can compare an entry by address or
 * turn the whole list into text and compare its order at once. Calls that fail are followed by a
 * check that the contents did not change.
 */
#include <List.h>

#include <gtest/gtest.h>

#include <string>

namespace {

int gValues[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

// The index must be 0 to 9, the size of the array.
void*
item(int index)
{
	return &gValues[index];
}


// The items as text, e.g. "0 1 2", for readable expectations.
std::string
contents(const BList& list)
{
	// Reads through each entry, so the list must hold non-null pointers to int.
	std::string text;
	for (int32 i = 0; i < list.CountItems(); i++) {
		if (i > 0)
			text += ' ';
		text += std::to_string(*static_cast<int*>(list.ItemAt(i)));
	}
	return text;
}

}	// namespace


TEST(ListTest, GrowsPastManyBlocksKeepingOrder)
{
	BList list(3);
	for (int round = 0; round < 100; round++)
		ASSERT_TRUE(list.AddItem(item(round % 10)));
	EXPECT_EQ(list.CountItems(), 100);
	for (int32 i = 0; i < 100; i++)
		ASSERT_EQ(list.ItemAt(i), item(i % 10));
	// A count past the end is clipped: 97 items go, 3 stay.
	EXPECT_TRUE(list.RemoveItems(3, 1000));
	EXPECT_EQ(contents(list), "0 1 2");
}


TEST(ListTest, AddsAtIndicesAndRejectsOutOfRange)
{
	BList list;
	EXPECT_TRUE(list.AddItem(item(1)));
	EXPECT_TRUE(list.AddItem(item(0), 0));
	// An index equal to the count appends. With three items stored, 4 leaves a gap and is refused.
	EXPECT_TRUE(list.AddItem(item(2), 2));
	EXPECT_FALSE(list.AddItem(item(9), 4));
	EXPECT_FALSE(list.AddItem(item(9), -1));
	EXPECT_EQ(contents(list), "0 1 2");

	BList other;
	other.AddItem(item(7));
	other.AddItem(item(8));
	EXPECT_TRUE(list.AddList(&other, 1));
	// The list is its own source here, so the five items must be read correctly while it grows to
	// ten.
	EXPECT_TRUE(list.AddList(&list));
	EXPECT_FALSE(list.AddList(nullptr));
	EXPECT_EQ(contents(list), "0 7 8 1 2 0 7 8 1 2");
}


TEST(ListTest, RemovesByIndexAndByPointer)
{
	BList list;
	for (int i = 0; i < 5; i++)
		list.AddItem(item(i));
	// The int32 cast picks removal by index, which hands back the pointer; removal by pointer
	// answers true or false.
	EXPECT_EQ(list.RemoveItem(int32(1)), item(1));
	EXPECT_EQ(list.RemoveItem(int32(10)), nullptr);
	EXPECT_TRUE(list.RemoveItem(item(3)));
	EXPECT_FALSE(list.RemoveItem(item(3)));
	EXPECT_EQ(contents(list), "0 2 4");
	EXPECT_FALSE(list.RemoveItems(3, 1));
	EXPECT_TRUE(list.RemoveItems(0, 2));
	EXPECT_EQ(contents(list), "4");
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.FirstItem(), nullptr);
	EXPECT_EQ(list.LastItem(), nullptr);
	EXPECT_EQ(list.ItemAt(0), nullptr);
}


TEST(ListTest, NullItemsAreStoredLikeAnyOther)
{
	BList list;
	EXPECT_TRUE(list.AddItem(nullptr));
	EXPECT_TRUE(list.AddItem(item(1)));
	EXPECT_EQ(list.CountItems(), 2);
	// Since null can be stored, a null from ItemAt does not prove that the index was out of range.
	EXPECT_TRUE(list.HasItem(nullptr));
	EXPECT_EQ(list.IndexOf(nullptr), 0);
	EXPECT_EQ(list.IndexOf(item(5)), -1);
}


TEST(ListTest, ReordersWithSwapMoveAndReplace)
{
	BList list;
	for (int i = 0; i < 5; i++)
		list.AddItem(item(i));
	EXPECT_TRUE(list.SwapItems(0, 4));
	EXPECT_EQ(contents(list), "4 1 2 3 0");
	// The target is the index after removal: 4 leaves slot 0, the next three shift down, and it
	// lands in slot 3.
	EXPECT_TRUE(list.MoveItem(0, 3));
	EXPECT_EQ(contents(list), "1 2 3 4 0");
	EXPECT_TRUE(list.MoveItem(4, 0));
	EXPECT_EQ(contents(list), "0 1 2 3 4");
	EXPECT_FALSE(list.MoveItem(0, 5));
	EXPECT_FALSE(list.SwapItems(-1, 2));
	EXPECT_TRUE(list.ReplaceItem(2, item(9)));
	EXPECT_FALSE(list.ReplaceItem(5, item(9)));
	EXPECT_EQ(contents(list), "0 1 9 3 4");
}


TEST(ListTest, SortHandsTheComparePointersToItemsAndIsStable)
{
	struct Pair { int key; int order; };
	Pair pairs[] = { { 2, 0 }, { 1, 1 }, { 2, 2 }, { 1, 3 }, { 0, 4 } };
	BList list;
	for (Pair& pair : pairs)
		list.AddItem(&pair);
	list.SortItems([](const void* a, const void* b) {
		// The arguments point to list slots, as with qsort, so one dereference is needed to reach
		// the Pair pointer.
		const Pair* first = *static_cast<Pair* const*>(a);
		const Pair* second = *static_cast<Pair* const*>(b);
		return first->key - second->key;
	});
	// Keys sort as 0, 1, 1, 2, 2. Equal keys keep the order they were added in: 1 before 3, 0
	// before 2.
	int expectedOrder[] = { 4, 1, 3, 0, 2 };
	for (int32 i = 0; i < 5; i++)
		EXPECT_EQ(static_cast<Pair*>(list.ItemAt(i))->order, expectedOrder[i]);
}


TEST(ListTest, CopiesPointersAndOwnsNothing)
{
	BList list;
	list.AddItem(item(1));
	BList copy(list);
	copy.AddItem(item(2));
	EXPECT_EQ(list.CountItems(), 1);
	EXPECT_EQ(copy.ItemAt(0), item(1));
	list = copy;
	EXPECT_EQ(contents(list), "1 2");
	EXPECT_TRUE(list == copy);
}


TEST(ListTest, DoForEachStopsWhenTheFunctionAnswersTrue)
{
	BList list;
	for (int i = 0; i < 5; i++)
		list.AddItem(item(i));
	int sum = 0;
	list.DoForEach([](void* value, void* total) {
		int number = *static_cast<int*>(value);
		*static_cast<int*>(total) += number;
		// The 2 is added before the answer stops the loop, so 3 and 4 are never reached.
		return number == 2;
	}, &sum);
	EXPECT_EQ(sum, 0 + 1 + 2);

	// Static because a lambda without captures can still use it; the reset keeps repeated runs
	// correct.
	static int visited;
	visited = 0;
	list.DoForEach([](void*) { visited++; return false; });
	EXPECT_EQ(visited, 5);
}
