// A path string, always absolute and normalised: no ".", "..", doubled or
// trailing slash. Relative paths are taken against the current folder.
// Normalising works on the text only: links are not resolved and the path
// need not exist.
#ifndef _PATH_H
#define _PATH_H

#include <StorageDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

class BPath {
public:
							BPath();
							BPath(const BPath& path);
							BPath(const entry_ref* ref);
							BPath(const BEntry* entry);
							BPath(const char* dir, const char* leaf = nullptr,
								bool normalize = false);
							BPath(const BDirectory* dir,
								const char* leaf = nullptr,
								bool normalize = false);
	virtual					~BPath();

			status_t		InitCheck() const { return fStatus; }

	// leaf, when given, must be relative; it is appended to path.
	// normalize is accepted for compatibility: the result is always
	// normalised.
			status_t		SetTo(const entry_ref* ref);
			status_t		SetTo(const BEntry* entry);
			status_t		SetTo(const char* path, const char* leaf = nullptr,
								bool normalize = false);
			status_t		SetTo(const BDirectory* dir,
								const char* leaf = nullptr,
								bool normalize = false);
			void			Unset();

			status_t		Append(const char* path, bool normalize = false);

	// Null while uninitialised. The leaf of "/" is "".
			const char*		Path() const;
			const char*		Leaf() const;
	// B_ENTRY_NOT_FOUND for "/".
			status_t		GetParent(BPath* path) const;

			bool			operator==(const BPath& item) const;
			bool			operator==(const char* path) const;
			bool			operator!=(const BPath& item) const;
			bool			operator!=(const char* path) const;
			BPath&			operator=(const BPath& item);
			BPath&			operator=(const char* path);

private:
			std::string		fPath;
			status_t		fStatus = B_NO_INIT;
};

#endif	// _PATH_H
