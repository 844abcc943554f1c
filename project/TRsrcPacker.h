// Packs files into a resource file: each source, in order, becomes one
// raw-data resource ('RAWT', or the type set) with its ID and name, and the finished file
// gets the resource file's MIME type. The destination is replaced safely:
// a failure at any step leaves the old file as it was.
#ifndef T_RSRC_PACKER_H
#define T_RSRC_PACKER_H

#include <Entry.h>
#include <File.h>
#include <String.h>
#include <SupportDefs.h>

#include <vector>

class TRsrcPacker {
public:
	// Called after each source, with the sources handled so far.
	typedef	void		(*ProgressHook)(int32 done, int32 total,
							void* cookie);

						TRsrcPacker();
						~TRsrcPacker();

	// A source by reference (it may be unset or no longer resolve) or by
	// path.
			void		AddSource(const entry_ref& ref, int32 id,
							const char* name);
			void		AddSource(const char* path, int32 id,
							const char* name);
			int32		CountSources() const;

	// With skip on, a source that cannot be opened (missing, a folder,
	// unreadable) is left out without a word; with it off (the default)
	// it fails the whole pack.
			void		SetSkipUnopenable(bool skip);
			void		SetProgressHook(ProgressHook hook, void* cookie);
	// The type every resource gets; kRsrcType unless set.
			void		SetType(type_code type);

	// Writes destPath afresh. B_OK, or the first failure's status, with
	// FailedPath naming the file it concerns (a source or destPath).
			status_t	Pack(const char* destPath);
			const char*	FailedPath() const;

	static	const type_code	kRsrcType = 'RAWT';
	static	const char	kRsrcMimeType[];

private:
	struct Source {
			entry_ref	ref;
			BString		path;
			bool		byPath;
			int32		id;
			BString		name;
	};

			status_t	_OpenSource(const Source& source, BFile* file) const;
			BString		_PathOf(const Source& source) const;
			int32		_CountOpenable() const;
			status_t	_Fail(status_t status, const char* path);

			std::vector<Source> fSources;
			bool		fSkipUnopenable;
			type_code	fType;
			ProgressHook fProgressHook;
			void*		fProgressCookie;
			BString		fFailedPath;
};

#endif	// T_RSRC_PACKER_H
