#include "lib/TArchivable.h"

#include <File.h>
#include <FileReplacement.h>
#include <Path.h>
#include <PathLookupBatch.h>

#include <memory>
#include <new>
#include <vector>


const char TArchivable::kDamagedSuffix[] = ".damaged";


TArchivable::~TArchivable()
{
}


bool
TArchivable::Archive(BMessage* /*msg*/)
{
	return true;
}


bool
TArchivable::Unarchive(const BMessage& /*msg*/)
{
	return true;
}


bool
TArchivable::Load(const BEntry& entry)
{
	// A save cut short in the middle of writing the file in place is
	// finished first; where it cannot be, the rescue copy stays for the
	// next try and the file is read as it is.
	BPath path;
	if (entry.GetPath(&path) == B_OK)
		FileReplacement::FinishRescue(path.Path());

	fDamaged = DamagedFile();
	// Only a regular file opens: a pipe or a device is refused at once.
	BFile file(&entry, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK || size <= 0)
		return false;
	if (size > kMaxFileSize) {
		_NoteDamaged(file);
		return false;
	}

	std::unique_ptr<char[]> buffer(new(std::nothrow) char[size]);
	// A file that shrinks while it is read is not whole.
	if (buffer == nullptr || file.ReadExactly(buffer.get(), size) != B_OK)
		return false;

	BMessage msg;
	if (msg.Unflatten(buffer.get(), (ssize_t)size) != B_OK) {
		_NoteDamaged(file);
		return false;
	}
	bool whole = false;
	{
		// A record of many sources looks up as many folders.
		BPrivate::PathLookupBatch batch;
		whole = Unarchive(msg);
	}
	if (!whole && !_IsOfThisRecord(msg))
		_NoteDamaged(file);
	return whole;
}


bool
TArchivable::Save(const BEntry& entry)
{
	FileReplacement replacement;
	status_t status = _BeginSave(entry, &replacement);
	if (status == B_OK)
		status = replacement.Commit();
	return status == B_OK;
}


void
TArchivable::SaveTogether(TArchivable* const records[], const BEntry entries[],
	bool saved[], int32 count)
{
	std::vector<FileReplacement> replacements(count);
	std::vector<FileReplacement*> begun;
	std::vector<int32> begunRecords;
	for (int32 i = 0; i < count; i++) {
		saved[i] = false;
		if (records[i]->_BeginSave(entries[i], &replacements[i]) == B_OK) {
			begun.push_back(&replacements[i]);
			begunRecords.push_back(i);
		}
	}
	std::vector<status_t> statuses(begun.size(), B_ERROR);
	FileReplacement::CommitTogether(begun, statuses);
	for (size_t n = 0; n < begun.size(); n++)
		saved[begunRecords[n]] = statuses[n] == B_OK;
}


status_t
TArchivable::_BeginSave(const BEntry& entry, FileReplacement* replacement)
{
	const void* prepared = NULL;
	size_t preparedSize = 0;
	BMessage msg;
	{
		BPrivate::PathLookupBatch batch;
		if (!PreparedContent(&prepared, &preparedSize) && !Archive(&msg))
			return B_ERROR;
	}

	BPath target;
	if (entry.InitCheck() != B_OK || entry.GetPath(&target) != B_OK)
		return B_ENTRY_NOT_FOUND;
	// A pipe would take the record without end and keep nothing of it; a
	// device or a folder is not ours to write either.
	BEntry final(target.Path(), true);
	if (final.Exists() && !final.IsFile())
		return B_NOT_ALLOWED;
	if (!_KeepDamagedAside(final))
		return B_ERROR;

	status_t status = replacement->Begin(target.Path());
	if (status != B_OK)
		return status;
	if (prepared == NULL)
		return msg.Flatten(&replacement->File());
	return replacement->File().WriteExactly(prepared, preparedSize);
}


bool
TArchivable::PreparedContent(const void** /*data*/, size_t* /*size*/)
{
	return false;
}


void
TArchivable::_NoteDamaged(const BFile& file)
{
	DamagedFile damaged;
	if (!damaged.Read(file))
		return;
	damaged.found = true;
	fDamaged = damaged;
}


bool
TArchivable::DamagedFile::Read(const BStatable& file)
{
	return file.GetNodeRef(&node) == B_OK && file.GetSize(&size) == B_OK
		&& file.GetModificationTime(&modified) == B_OK;
}


bool
TArchivable::DamagedFile::IsSameFile(const DamagedFile& other) const
{
	return node == other.node && size == other.size
		&& modified == other.modified;
}


// A message that holds fields, none of them one the record writes (by
// name and type), is some other file, or one whose records are beyond
// use. A record that writes nothing at present cannot tell.
bool
TArchivable::_IsOfThisRecord(const BMessage& msg)
{
	if (msg.CountNames(B_ANY_TYPE) == 0)
		return true;
	BMessage own;
	Archive(&own);
	char* name = nullptr;
	type_code type = 0;
	for (int32 i = 0; own.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK;
			i++) {
		type_code found = 0;
		if (msg.GetInfo(name, &found) == B_OK && found == type)
			return true;
	}
	return own.CountNames(B_ANY_TYPE) == 0;
}


// Only the very file found damaged moves: one that another copy of the
// program wrote since is a good one and is replaced as usual. The rename
// replaces the copy kept before in one step.
bool
TArchivable::_KeepDamagedAside(const BEntry& final)
{
	if (!fDamaged.found)
		return true;
	DamagedFile now;
	if (!now.Read(final) || !now.IsSameFile(fDamaged)) {
		fDamaged = DamagedFile();
		return true;
	}
	char name[B_FILE_NAME_LENGTH];
	if (final.GetName(name) != B_OK)
		return false;
	BString aside(name);
	aside << kDamagedSuffix;
	BEntry moved(final);
	if (moved.Rename(aside.String(), true) != B_OK)
		return false;
	fDamaged = DamagedFile();
	return true;
}


namespace {

// The find operations copy through a scratch value, so that a failed
// lookup cannot leave a half-written place behind.
template<typename Value>
status_t
find_through_scratch(const BMessage& msg,
	status_t (BMessage::*find)(const char*, int32, Value*) const,
	const char* name, int32 index, Value* value)
{
	Value found{};
	const status_t status = (msg.*find)(name, index, &found);
	// A null value turns the call into a plain test: the status alone tells whether the item is
	// there.
	if (status == B_OK && value != nullptr)
		*value = found;
	return status;
}

}	// namespace


status_t
TArchivable::FindString(const BMessage& msg, const char* name, BString* str)
{
	return FindString(msg, name, 0, str);
}


status_t
TArchivable::FindString(const BMessage& msg, const char* name, int32 index,
	BString* str)
{
	// BMessage overloads FindString; the explicit template argument picks the overload that fills
	// a BString.
	return find_through_scratch<BString>(msg, &BMessage::FindString, name,
		index, str);
}


status_t
TArchivable::FindString(const BMessage& msg, const char* name,
	const char** str)
{
	return FindString(msg, name, 0, str);
}


status_t
TArchivable::FindString(const BMessage& msg, const char* name, int32 index,
	const char** str)
{
	return find_through_scratch<const char*>(msg, &BMessage::FindString, name,
		index, str);
}


status_t
TArchivable::FindRef(const BMessage& msg, const char* name, entry_ref* ref)
{
	return FindRef(msg, name, 0, ref);
}


status_t
TArchivable::FindRef(const BMessage& msg, const char* name, int32 index,
	entry_ref* ref)
{
	return find_through_scratch<entry_ref>(msg, &BMessage::FindRef, name,
		index, ref);
}


status_t
TArchivable::FindRect(const BMessage& msg, const char* name, BRect* rect)
{
	return FindRect(msg, name, 0, rect);
}


status_t
TArchivable::FindRect(const BMessage& msg, const char* name, int32 index,
	BRect* rect)
{
	return find_through_scratch<BRect>(msg, &BMessage::FindRect, name,
		index, rect);
}


status_t
TArchivable::FindMessage(const BMessage& msg, const char* name,
	BMessage* message)
{
	return FindMessage(msg, name, 0, message);
}


status_t
TArchivable::FindMessage(const BMessage& msg, const char* name, int32 index,
	BMessage* message)
{
	return find_through_scratch<BMessage>(msg, &BMessage::FindMessage, name,
		index, message);
}


status_t
TArchivable::FindInt32(const BMessage& msg, const char* name, int32* value)
{
	return FindInt32(msg, name, 0, value);
}


status_t
TArchivable::FindInt32(const BMessage& msg, const char* name, int32 index,
	int32* value)
{
	// For a field holding one int32, index 0 fills value, while index 1 fails and value keeps,
	// say, its default of 5.
	return find_through_scratch<int32>(msg, &BMessage::FindInt32, name,
		index, value);
}


status_t
TArchivable::FindFloat(const BMessage& msg, const char* name, float* value)
{
	return FindFloat(msg, name, 0, value);
}


status_t
TArchivable::FindFloat(const BMessage& msg, const char* name, int32 index,
	float* value)
{
	return find_through_scratch<float>(msg, &BMessage::FindFloat, name,
		index, value);
}


status_t
TArchivable::FindDouble(const BMessage& msg, const char* name, double* value)
{
	return FindDouble(msg, name, 0, value);
}


status_t
TArchivable::FindDouble(const BMessage& msg, const char* name, int32 index,
	double* value)
{
	// Types are matched, not converted: a field stored as a float is not found here.
	return find_through_scratch<double>(msg, &BMessage::FindDouble, name,
		index, value);
}


status_t
TArchivable::FindBool(const BMessage& msg, const char* name, bool* value)
{
	return FindBool(msg, name, 0, value);
}


status_t
TArchivable::FindBool(const BMessage& msg, const char* name, int32 index,
	bool* value)
{
	return find_through_scratch<bool>(msg, &BMessage::FindBool, name,
		index, value);
}
