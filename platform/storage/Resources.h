// The resources of a file: a standalone resource file, or the block of
// resources appended to an ELF executable or library. The files of the
// PowerPC version of the platform (standalone resource files and PEF
// executables and libraries) are read as well, but never written.
//
// The object reads the file's index when it is set to it and each
// resource's data when it is first loaded. Data added is written to the
// file at once, so that memory grows with the number of resources, not
// with their size; Sync (or the destructor, or SetTo another file) writes
// the index and moves the data into its final place.
//
// The caller owns the BFile and keeps it open for as long as the object
// uses it. One object may be used from several threads.
#ifndef _RESOURCES_H
#define _RESOURCES_H

#include <SupportDefs.h>

#include <memory>

#include <sys/types.h>

class BFile;
class BPositionIO;

class BResources {
public:
							BResources();
	// Reads the resources of file; with clobber, empties the file and
	// starts an empty set. InitCheck tells the outcome.
							BResources(const BFile* file,
								bool clobber = false);
	// Writes pending changes (see Sync).
	virtual					~BResources();

							BResources(const BResources&) = delete;
			BResources&		operator=(const BResources&) = delete;

	// Reads the resources of a standalone resource file or of an
	// executable (ELF, or PEF of the PowerPC version). With clobber true
	// the file is emptied and an empty set in the standalone x86 format is
	// started; an empty file starts one as well.
	// Pending changes to the previous file are written first.
	// B_BAD_VALUE for no file, B_BAD_DATA for a file that holds no
	// readable resources (or is damaged, or is a PEF container of another
	// architecture than PowerPC), the file's own error otherwise.
			status_t		SetTo(const BFile* file, bool clobber = false);
	// Writes pending changes and lets go of the file.
			void			Unset();
			status_t		InitCheck() const;

	// The file in use; an unset object answers with an unopened BFile.
			const BFile&	File() const;

	// Not part of the original interface: true when the file's own
	// structure (headers, index, info table) is big-endian, as in the files
	// of the PowerPC version of the platform. The data of a resource is
	// handed out as the file stores it, whatever the order: in such a file
	// the numbers inside the data of known types (launch flags, version
	// records, flattened messages, ...) are big-endian too, and a caller
	// that reads them as values swaps their bytes; raw bytes such as
	// pictures need nothing. Such a file is read only: every write
	// (AddResource, AddResourceFromFile, RemoveResource, PlanResourceCount,
	// WriteTo) answers B_NOT_SUPPORTED and leaves file and set as they
	// were. False for an unset object.
			bool			IsBigEndian() const;

	// The data of a resource, owned by this object: valid until the
	// resource is removed or replaced, or the object is unset. NULL when
	// there is no such resource or it cannot be read. outSize may be NULL.
			const void*		LoadResource(type_code type, int32 id,
								size_t* outSize);
			const void*		LoadResource(type_code type, const char* name,
								size_t* outSize);

	// Adds a resource after the others; one with the same type and ID is
	// replaced in its place. The data is copied. B_FILE_TOO_LARGE when the
	// resources would no longer fit the format's 32-bit sizes (4 GiB),
	// B_NAME_TOO_LONG for a name of 65535 bytes or more.
			status_t		AddResource(type_code type, int32 id,
								const void* data, size_t length,
								const char* name = NULL);

	// Not part of the original interface: adds a resource whose data is
	// the whole content of source, copied in bounded pieces, so that no
	// source is ever held in memory whole; the disk starts writing the
	// data behind the copy, and a flush of the file once it is complete
	// has little left to do. The file is the same as AddResource of its bytes
	// makes. The size is taken when the add begins: a source that ends
	// before it is B_PARTIAL_READ, one of 4 GiB or more B_FILE_TOO_LARGE;
	// otherwise as AddResource. On failure the set is as it was, and so
	// are the file's resources.
			status_t		AddResourceFromFile(type_code type, int32 id,
								BFile* source, const char* name = NULL);

	// Not part of the original interface: while AddResourceFromFile
	// copies, the hook hears after every piece (a few MiB at most) how many
	// bytes of that source are in and how many there are in all. Answering
	// false stops the copy: the add fails with B_CANCELED and the set is as
	// it was. Called on the adding thread with the object locked: the hook
	// must not call back into it.
	typedef	bool			(*CopyHook)(off_t copied, off_t size,
								void* cookie);
			void			SetCopyHook(CopyHook hook, void* cookie);

			bool			HasResource(type_code type, int32 id);
			bool			HasResource(type_code type, const char* name);

	// Every out-argument may be NULL. A resource without a name gives "".
	// The name stays valid until the resource is removed or replaced.
			bool			GetResourceInfo(int32 byIndex,
								type_code* typeFound, int32* idFound,
								const char** nameFound, size_t* lengthFound);
			bool			GetResourceInfo(type_code byType,
								int32 andIndex, int32* idFound,
								const char** nameFound, size_t* lengthFound);
			bool			GetResourceInfo(type_code byType, int32 andID,
								const char** nameFound, size_t* lengthFound);
			bool			GetResourceInfo(type_code byType,
								const char* andName, int32* idFound,
								size_t* lengthFound);
			bool			GetResourceInfo(const void* byPointer,
								type_code* typeFound, int32* idFound,
								size_t* lengthFound, const char** nameFound);

	// By the pointer LoadResource returned, or by type and ID.
	// B_BAD_VALUE when there is no such resource.
			status_t		RemoveResource(const void* resource);
			status_t		RemoveResource(type_code type, int32 id);

	// Copies length bytes of a resource's data from offset on into data.
			status_t		ReadResource(type_code type, int32 id,
								void* data, off_t offset, size_t length);

	// Writes the index and the info table and moves the data into the
	// place the format wants; nothing when nothing changed.
			status_t		Sync();

	// Writes the whole set to file, which then becomes the file in use.
	// An ELF file keeps its own contents and gets the resources appended
	// in place of any it had; a file of the PowerPC version is refused
	// with B_NOT_SUPPORTED; any other file becomes a standalone resource
	// file.
			status_t		WriteTo(BFile* file);

	// Not part of the original interface: a writer that knows how many
	// resources it is going to add says so before adding the first one.
	// Their data is then written where the finished file needs it, and
	// Sync has nothing to move. Any number of resources may still be
	// added. B_NOT_ALLOWED once data has been added since the file was
	// set or last synced.
			status_t		PlanResourceCount(int32 count);

	// Not part of the original interface, for a tool that attaches
	// resources to a program. Whether file holds a block of resources:
	// false for an empty file and for an ELF file with nothing appended.
	// B_BAD_DATA for a file that is neither, nor a resource file, or is
	// damaged; the file's error when reading fails.
	static	status_t		HasResourceBlock(BPositionIO* file, bool* has);
	// Where an ELF file's own contents end (hostEnd), and where resources
	// appended to it start (start: hostEnd rounded up to the alignment of
	// its segments). B_BAD_DATA for a file that is no ELF file or whose
	// headers point outside it.
	static	status_t		LocateInElf(BPositionIO* file, uint64* hostEnd,
								uint64* start);
	// The first size bytes of from (an ELF file's own contents) into to,
	// at the same place, in bounded pieces.
	static	status_t		CopyHost(BPositionIO* from, BPositionIO* to,
								uint64 size);

private:
			struct Data;
			std::unique_ptr<Data> fData;
};

#endif	// _RESOURCES_H
