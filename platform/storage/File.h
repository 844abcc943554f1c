// A regular file opened for reading and/or writing. The descriptor closes
// on exec; new files get mode 0666 before the umask.
#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <Node.h>
#include <StorageDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

class BFile : public BNode, public BPositionIO {
public:
							BFile();
							BFile(const entry_ref* ref, uint32 openMode);
							BFile(const BEntry* entry, uint32 openMode);
							BFile(const char* path, uint32 openMode);
							BFile(const BDirectory* dir, const char* path,
								uint32 openMode);
							BFile(const BFile& file);
	virtual					~BFile();

	// openMode: B_READ_ONLY, B_WRITE_ONLY or B_READ_WRITE, with
	// B_CREATE_FILE, B_FAIL_IF_EXISTS, B_ERASE_FILE, B_OPEN_AT_END.
	// A folder gives B_IS_A_DIRECTORY. A file opened only to be read
	// (B_READ_ONLY, neither created nor erased) must be a regular file: a
	// named pipe, a socket or a device is refused (B_IS_A_NAMED_PIPE,
	// B_IS_A_SOCKET, B_IS_A_DEVICE) without waiting for anything.
			status_t		SetTo(const entry_ref* ref, uint32 openMode);
			status_t		SetTo(const BEntry* entry, uint32 openMode);
			status_t		SetTo(const char* path, uint32 openMode);
			status_t		SetTo(const BDirectory* dir, const char* path,
								uint32 openMode);
			void			Unset();

			bool			IsReadable() const;
			bool			IsWritable() const;

	virtual	ssize_t			Read(void* buffer, size_t size) override;
	virtual	ssize_t			ReadAt(off_t position, void* buffer,
								size_t size) override;
	virtual	ssize_t			Write(const void* buffer, size_t size) override;
	virtual	ssize_t			WriteAt(off_t position, const void* buffer,
								size_t size) override;

	virtual	off_t			Seek(off_t position, uint32 seekMode) override;
	virtual	off_t			Position() const override;

	virtual	status_t		GetSize(off_t* size) const override;
	virtual	status_t		SetSize(off_t size) override;

			BFile&			operator=(const BFile& file);

private:
			status_t		_OpenAt(int folderFD, const char* path,
								uint32 openMode);
			status_t		_Fail(status_t status);

			uint32			fMode = 0;
};

#endif	// _FILE_H
