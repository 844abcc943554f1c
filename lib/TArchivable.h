// The base of records that store themselves as files: a record turns
// itself into a message (Archive) and back (Unarchive); Save and Load
// write and read that message in its flattened form.
#ifndef T_ARCHIVABLE_H
#define T_ARCHIVABLE_H

#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <Node.h>
#include <Rect.h>
#include <Statable.h>
#include <String.h>

class FileReplacement;

class TArchivable {
public:
	virtual				~TArchivable();

	// A derived record calls these first, ignores their answer, and
	// answers true only when all of its own fields were added or found.
	virtual	bool		Archive(BMessage* msg);
	virtual	bool		Unarchive(const BMessage& msg);

	// Fills the record from the file; fields the file lacks keep their
	// values. False when the file is missing, not a regular file (a pipe
	// or a device is never waited on), unreadable, larger than
	// kMaxFileSize, not a whole flattened message, or lacks a field.
	// A file that is there but damaged (too large, not a flattened
	// message, or one that holds none of the record's fields) is
	// remembered, for Save to keep it aside.
			bool		Load(const BEntry& entry);

	// Replaces the file with the record, safely: a failure at any step
	// leaves the old file as it was. A symbolic link stays and its target
	// gets the record; the file keeps its permissions. A damaged file the
	// last Load found, still the same, is first renamed to its name with
	// kDamagedSuffix (replacing the one kept before), so that nothing of
	// it is lost. A name that is not a regular file (a pipe, a device, a
	// folder) is left alone. False on every failure.
			bool		Save(const BEntry& entry);

	// Saves each record to its entry as Save does, the files synced to
	// the disk together rather than one after the other (for what the
	// program writes when it quits). saved[i] answers for records[i].
	static	void		SaveTogether(TArchivable* const records[],
							const BEntry entries[], bool saved[],
							int32 count);

	static	const char	kDamagedSuffix[];

	// Settings files are small; anything beyond this is not ours.
	static	const off_t	kMaxFileSize = 64 * 1024 * 1024;

	// Each copies the item to the place only when the message's find call
	// answers B_OK, so a record's defaults survive a missing field or one
	// of another type; each answers that call's status. The forms without
	// an index read index 0.
	static	status_t	FindString(const BMessage& msg, const char* name,
							BString* str);
	static	status_t	FindString(const BMessage& msg, const char* name,
							int32 index, BString* str);
	// The text stays inside msg and lives as long as msg does.
	static	status_t	FindString(const BMessage& msg, const char* name,
							const char** str);
	static	status_t	FindString(const BMessage& msg, const char* name,
							int32 index, const char** str);
	static	status_t	FindRef(const BMessage& msg, const char* name,
							entry_ref* ref);
	static	status_t	FindRef(const BMessage& msg, const char* name,
							int32 index, entry_ref* ref);
	static	status_t	FindRect(const BMessage& msg, const char* name,
							BRect* rect);
	static	status_t	FindRect(const BMessage& msg, const char* name,
							int32 index, BRect* rect);
	static	status_t	FindMessage(const BMessage& msg, const char* name,
							BMessage* message);
	static	status_t	FindMessage(const BMessage& msg, const char* name,
							int32 index, BMessage* message);
	static	status_t	FindInt32(const BMessage& msg, const char* name,
							int32* value);
	static	status_t	FindInt32(const BMessage& msg, const char* name,
							int32 index, int32* value);
	static	status_t	FindFloat(const BMessage& msg, const char* name,
							float* value);
	static	status_t	FindFloat(const BMessage& msg, const char* name,
							int32 index, float* value);
	static	status_t	FindDouble(const BMessage& msg, const char* name,
							double* value);
	static	status_t	FindDouble(const BMessage& msg, const char* name,
							int32 index, double* value);
	static	status_t	FindBool(const BMessage& msg, const char* name,
							bool* value);
	static	status_t	FindBool(const BMessage& msg, const char* name,
							int32 index, bool* value);

protected:
	// The file's bytes made ahead and still what Archive would give,
	// flattened; they stay the record's and hold until it changes. False
	// when there are none: Save then archives the record anew.
	virtual	bool		PreparedContent(const void** data, size_t* size);

private:
	// Everything of Save up to the commit: the record written into the
	// replacement of the entry's file.
			status_t	_BeginSave(const BEntry& entry,
							FileReplacement* replacement);

	// The damaged file the last Load read, as it was then.
	struct DamagedFile {
		bool		found = false;
		node_ref	node;
		off_t		size = 0;
		time_t		modified = 0;

		// Takes the file's identity, size and time; false when any of
		// them cannot be read.
		bool		Read(const BStatable& file);
		bool		IsSameFile(const DamagedFile& other) const;
	};

			void		_NoteDamaged(const BFile& file);
			bool		_IsOfThisRecord(const BMessage& msg);
			bool		_KeepDamagedAside(const BEntry& final);

			DamagedFile	fDamaged;
};

#endif	// T_ARCHIVABLE_H
