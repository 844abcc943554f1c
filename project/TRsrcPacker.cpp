/*
 * Collects sources and writes them as resources into a replacement file, which takes the
 * destination's place only at Commit. Pack counts the openable sources, adds them in list order,
 * syncs and commits; a failure that ends the run between Begin and Commit aborts the replacement.
 * The type, skip setting and hook are read during Pack, so they must be set before it. The source
 * list is not cleared afterwards, so another Pack handles the same sources again.
 */
#include "project/TRsrcPacker.h"

#include "lib/KOVPathUtils.h"

#include <File.h>
#include <FileReplacement.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Resources.h>

const char TRsrcPacker::kRsrcMimeType[] = "application/x-be-resource";


TRsrcPacker::TRsrcPacker()
	:
	fSkipUnopenable(false),
	fType(kRsrcType),
	fProgressHook(NULL),
	fProgressCookie(NULL)
{
}


TRsrcPacker::~TRsrcPacker()
{
}


void
TRsrcPacker::AddSource(const entry_ref& ref, int32 id, const char* name)
{
	Source source;
	source.ref = ref;
	// Decides whether ref or path is used later; the other stays unset.
	source.byPath = false;
	source.id = id;
	source.name = name != NULL ? name : "";
	fSources.push_back(source);
}


void
TRsrcPacker::AddSource(const char* path, int32 id, const char* name)
{
	Source source;
	source.path = path != NULL ? path : "";
	source.byPath = true;
	source.id = id;
	source.name = name != NULL ? name : "";
	fSources.push_back(source);
}


void
TRsrcPacker::SetType(type_code type)
{
	fType = type;
}


int32
TRsrcPacker::CountSources() const
{
	return (int32)fSources.size();
}


void
TRsrcPacker::SetSkipUnopenable(bool skip)
{
	fSkipUnopenable = skip;
}


void
TRsrcPacker::SetProgressHook(ProgressHook hook, void* cookie)
{
	fProgressHook = hook;
	fProgressCookie = cookie;
}


// The pointer belongs to fFailedPath, so the next Pack can invalidate it. The text is empty after
// a success.
const char*
TRsrcPacker::FailedPath() const
{
	return fFailedPath.String();
}


status_t
TRsrcPacker::Pack(const char* destPath)
{
	fFailedPath = "";
	FileReplacement replacement;
	status_t status = replacement.Begin(destPath);
	if (status != B_OK)
		return _Fail(status, destPath);

	BResources resources;
	// True asks for a fresh, empty resource file instead of reading existing contents.
	status = resources.SetTo(&replacement.File(), true);
	// Knowing the count lets every source's data go straight to its final
	// place; one that fails to open after all only costs a move.
	if (status == B_OK)
		status = resources.PlanResourceCount(_CountOpenable());
	if (status != B_OK) {
		replacement.Abort();
		return _Fail(status, destPath);
	}

	const int32 total = CountSources();
	for (int32 i = 0; i < total; i++) {
		const Source& source = fSources[i];
		BFile file;
		status = _OpenSource(source, &file);
		if (status == B_OK) {
			status = resources.AddResourceFromFile(fType, source.id,
				&file, source.name.String());
			if (status != B_OK) {
				replacement.Abort();
				// A source that ended early is the source's fault; anything
				// else may be either side's, and the destination is what
				// was being made.
				return _Fail(status, status == B_PARTIAL_READ
					? _PathOf(source).String() : destPath);
			}
		} else if (!fSkipUnopenable) {
			replacement.Abort();
			return _Fail(status, _PathOf(source).String());
		}
		// Skipped sources count as done too: with three sources and the second skipped, the hook
		// still gets 1, 2 and 3 of 3.
		if (fProgressHook != NULL)
			fProgressHook(i + 1, total, fProgressCookie);
	}

	// Sync comes first so that a write error prevents the commit; Unset then lets go of the file
	// before it is committed or aborted.
	status = resources.Sync();
	resources.Unset();
	if (status == B_OK)
		status = replacement.Commit();
	else
		replacement.Abort();
	if (status != B_OK)
		return _Fail(status, destPath);

	// File systems without extended attributes are common; the file is
	// complete without its type.
	BNode node(replacement.FinalPath());
	BNodeInfo info(&node);
	info.SetType(kRsrcMimeType);
	return B_OK;
}


status_t
TRsrcPacker::_OpenSource(const Source& source, BFile* file) const
{
	if (source.byPath)
		return file->SetTo(source.path.String(), B_READ_ONLY);
	return file->SetTo(&source.ref, B_READ_ONLY);
}


BString
TRsrcPacker::_PathOf(const Source& source) const
{
	if (source.byPath)
		return source.path;
	// A reference that gives no path yields an empty text, so FailedPath may be empty after a
	// failure.
	BPath path = path_for_ref(&source.ref);
	return BString(path.Path() != NULL ? path.Path() : "");
}


// Opens each source briefly just to count it; with one of three missing the plan is 2. Pack opens
// them again, so the count is only a forecast.
int32
TRsrcPacker::_CountOpenable() const
{
	int32 count = 0;
	for (const Source& source : fSources) {
		BFile file;
		if (_OpenSource(source, &file) == B_OK)
			count++;
	}
	return count;
}


// Passes the status through so that callers can record the path and return in one statement.
status_t
TRsrcPacker::_Fail(status_t status, const char* path)
{
	fFailedPath = path != NULL ? path : "";
	return status;
}
