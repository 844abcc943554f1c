// Arbitrary bytes, unflattened, into every reader of the stored settings:
// a project, the project history, the preferences and the exit state.
// Whatever one of them takes in must archive and read back to the same
// archive, and nothing may crash or read outside the message.
#include <Message.h>

#include "FuzzSupport.h"

#include "project/TMRUPP.h"
#include "project/TProjProf.h"
#include "settings/TExitState.h"
#include "settings/TPref.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using fuzz::flatten;

namespace {

// Reads the archive into a fresh object, archives that again and demands
// the second archive be the first.
template<typename Record>
void
round_trip(const BMessage& input)
{
	Record first;
	first.Unarchive(input);
	BMessage archive;
	if (!first.Archive(&archive))
		return;
	Record second;
	if (!second.Unarchive(archive))
		abort();
	BMessage again;
	if (!second.Archive(&again) || flatten(archive) != flatten(again))
		abort();
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data),
			static_cast<ssize_t>(size)) != B_OK) {
		return 0;
	}
	round_trip<TProjProf>(message);
	round_trip<TMRUPP>(message);
	round_trip<TPref>(message);
	round_trip<TExitState>(message);
	return 0;
}
