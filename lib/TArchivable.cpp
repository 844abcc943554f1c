#include "lib/TArchivable.h"

#include <File.h>
#include <Path.h>

#include <memory>
#include <new>
#include <random>
#include <string>


// How many names Save tries for its temporary file before it gives up;
// clashes only happen when another writer races for the same folder.
static const int kTempNameAttempts = 100;

// Room left in a file name for the temporary name's dot and suffix.
static const size_t kTempLeafLength = 200;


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


// Reads exactly size bytes; a file that shrinks meanwhile is not whole.
static bool
read_all(BFile& file, char* buffer, off_t size)
{
	off_t done = 0;
	while (done < size) {
		ssize_t got = file.Read(buffer + done, size - done);
		if (got <= 0)
			return false;
		done += got;
	}
	return true;
}


static bool
write_all(BFile& file, const char* buffer, ssize_t size)
{
	ssize_t done = 0;
	while (done < size) {
		ssize_t put = file.Write(buffer + done, size - done);
		if (put <= 0)
			return false;
		done += put;
	}
	return true;
}


bool
TArchivable::Load(const BEntry& entry)
{
	BFile file(&entry, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK
		|| size <= 0 || size > kMaxFileSize)
		return false;

	std::unique_ptr<char[]> buffer(new(std::nothrow) char[size]);
	if (buffer == nullptr || !read_all(file, buffer.get(), size))
		return false;

	BMessage msg;
	if (msg.Unflatten(buffer.get(), (ssize_t)size) != B_OK)
		return false;
	return Unarchive(msg);
}


// ".<leaf>.XXXXXX": hidden, in the target's own folder so that the rename
// stays on one file system.
static std::string
temp_name(const char* leaf)
{
	static const char kLetters[]
		= "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
	thread_local std::mt19937 generator{std::random_device{}()};
	std::uniform_int_distribution<int> pick(0, sizeof(kLetters) - 2);

	std::string name = ".";
	name += std::string(leaf).substr(0, kTempLeafLength);
	name += '.';
	for (int i = 0; i < 6; i++)
		name += kLetters[pick(generator)];
	return name;
}


// Creates a file of a fresh name in folder; never opens one that exists.
static bool
create_temp_file(const BPath& folder, const char* leaf, BFile* file,
	BPath* path)
{
	for (int attempt = 0; attempt < kTempNameAttempts; attempt++) {
		if (path->SetTo(folder.Path(), temp_name(leaf).c_str()) != B_OK)
			return false;
		status_t status = file->SetTo(path->Path(),
			B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		if (status == B_OK)
			return true;
		if (status != B_FILE_EXISTS)
			return false;
	}
	return false;
}


// Writes the bytes to a temporary file, brings them to disk and renames
// the file over target. Whatever fails, the temporary file goes and
// target stays as it was.
static bool
replace_file(const BPath& target, const char* buffer, ssize_t size)
{
	BPath folder;
	if (target.GetParent(&folder) != B_OK)
		return false;

	BFile file;
	BPath tempPath;
	if (!create_temp_file(folder, target.Leaf(), &file, &tempPath))
		return false;

	bool written = write_all(file, buffer, size) && file.Sync() == B_OK;
	file.Unset();

	BEntry tempEntry(tempPath.Path(), false);
	if (written && tempEntry.Rename(target.Path(), true) == B_OK)
		return true;
	tempEntry.Remove();
	return false;
}


bool
TArchivable::Save(const BEntry& entry)
{
	BMessage msg;
	if (!Archive(&msg))
		return false;

	ssize_t size = msg.FlattenedSize();
	if (size <= 0)
		return false;
	std::unique_ptr<char[]> buffer(new(std::nothrow) char[size]);
	if (buffer == nullptr || msg.Flatten(buffer.get(), size) != B_OK)
		return false;

	BPath target;
	if (entry.InitCheck() != B_OK || entry.GetPath(&target) != B_OK)
		return false;
	return replace_file(target, buffer.get(), size);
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
