// Where each source's reference first stands in the main view's list,
// kept beside the list so that a lookup does not walk it. Appends keep
// the index current; any other change to the list marks it stale, and the
// next lookup rebuilds it in one pass.
#ifndef TCPELKO_SRC_INDEX_H
#define TCPELKO_SRC_INDEX_H

#include <Entry.h>
#include <SupportDefs.h>

#include <cstddef>
#include <unordered_map>

class BListView;

class TCPelkoSrcIndex {
public:
	// list holds TCPelkoSItem rows; it is not owned.
	explicit			TCPelkoSrcIndex(const BListView* list);

	// The item just appended at the end of the list.
			void		Appended(const entry_ref& ref);
	// The list changed in some other way.
			void		Invalidate();

	// The index of the first item whose reference equals ref, or -1.
			int32		Find(const entry_ref& ref);

private:
	struct RefHash {
			size_t		operator()(const entry_ref& ref) const;
	};

			bool		_IsCurrent() const;
			void		_Rebuild();

			const BListView* fList;
			std::unordered_map<entry_ref, int32, RefHash> fFirstIndex;
	// The number of items the index covers; a list of another length was
	// changed behind the index's back.
			int32		fCovered;
			bool		fStale;
};

#endif	// TCPELKO_SRC_INDEX_H
