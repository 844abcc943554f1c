// Finds a message's fields by name once there are too many for a linear
// search. An open-addressed table of the fields themselves: a slot per
// field and some room, no node of its own, so that a message of millions
// of small fields costs a few bytes more per field, not tens. The hash is
// keyed afresh in every process, so that no file can hold names chosen
// to collide.
#ifndef _FIELD_INDEX_H
#define _FIELD_INDEX_H

#include <SupportDefs.h>

#include <string_view>
#include <vector>

namespace BPrivate {

class MessageField;

class FieldIndex {
public:
			bool			IsEmpty() const { return fCount == 0; }
			size_t			CountFields() const { return fCount; }

			MessageField*	Find(std::string_view name) const;
	// The field's name must not be in the index yet, and must not change
	// while the field is in it.
			void			Add(MessageField* field);
			void			Remove(std::string_view name);
			void			MakeEmpty();
	// Makes room for count fields at once, so that a message read from
	// its flattened form never holds two tables while one grows.
			void			Reserve(size_t count);
			void			Swap(FieldIndex& other);
	// The slots looked at so far by insertions, removals and rehashes:
	// what the index's work is measured in.
			size_t			Probes() const { return fProbes; }

private:
			size_t			_SlotOf(std::string_view name,
								size_t* probes) const;
			void			_Grow();
			void			_Rehash(size_t size);

			std::vector<MessageField*> fSlots;
			size_t			fCount = 0;
			size_t			fProbes = 0;
};

}	// namespace BPrivate

#endif	// _FIELD_INDEX_H
