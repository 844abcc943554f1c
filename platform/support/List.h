// An ordered list of untyped pointers. The list owns nothing: removing an
// item or destroying the list never frees what the items point to. Storage
// grows and shrinks in blocks of the size given to the constructor.
#ifndef _BE_LIST_H
#define _BE_LIST_H

#include <SupportDefs.h>

#include <vector>

class BList {
public:
							BList(int32 blockSize = 20);
							BList(const BList& other);
	virtual					~BList();

	// Copies the pointers, not what they point to.
			BList&			operator=(const BList& other);
			bool			operator==(const BList& other) const;
			bool			operator!=(const BList& other) const;

	// Adding; an index outside 0..CountItems() gives false.
			bool			AddItem(void* item);
			bool			AddItem(void* item, int32 index);
			bool			AddList(const BList* list);
			bool			AddList(const BList* list, int32 index);

	// Removing. RemoveItem(void*) removes the first occurrence.
			bool			RemoveItem(void* item);
			void*			RemoveItem(int32 index);
			// Removes up to count items from index on; false when index
			// lies outside the list.
			bool			RemoveItems(int32 index, int32 count);
			bool			ReplaceItem(int32 index, void* item);
			void			MakeEmpty();

	// Reordering. The compare function gets pointers to two items (the
	// addresses of the stored pointers, as with qsort); equal items keep
	// their order.
			void			SortItems(int (*compareFunc)(const void*,
								const void*));
			bool			SwapItems(int32 indexA, int32 indexB);
			// Takes the item out at fromIndex and puts it at toIndex.
			bool			MoveItem(int32 fromIndex, int32 toIndex);

	// Access; out-of-range indices give null. ItemAtFast does not check.
			void*			ItemAt(int32 index) const;
			void*			ItemAtFast(int32 index) const
								{ return fItems[index]; }
			void*			FirstItem() const;
			void*			LastItem() const;
			void*			Items() const;

	// Querying
			bool			HasItem(const void* item) const;
			int32			IndexOf(const void* item) const;
			int32			CountItems() const
								{ return static_cast<int32>(fItems.size()); }
			bool			IsEmpty() const { return fItems.empty(); }

	// Iteration; stops at the first call that answers true.
			void			DoForEach(bool (*func)(void* item));
			void			DoForEach(bool (*func)(void* item, void* arg),
								void* arg);

private:
			void			_Resize(size_t count);

			std::vector<void*> fItems;
			int32			fBlockSize;
};

#endif	// _BE_LIST_H
