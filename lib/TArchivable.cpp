#include "lib/TArchivable.h"

#include <File.h>
#include <FileReplacement.h>
#include <Path.h>

#include <memory>
#include <new>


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

	BFile file(&entry, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK
		|| size <= 0 || size > kMaxFileSize)
		return false;

	std::unique_ptr<char[]> buffer(new(std::nothrow) char[size]);
	// A file that shrinks while it is read is not whole.
	if (buffer == nullptr || file.ReadExactly(buffer.get(), size) != B_OK)
		return false;

	BMessage msg;
	if (msg.Unflatten(buffer.get(), (ssize_t)size) != B_OK)
		return false;
	return Unarchive(msg);
}


bool
TArchivable::Save(const BEntry& entry)
{
	BMessage msg;
	if (!Archive(&msg))
		return false;

	BPath target;
	if (entry.InitCheck() != B_OK || entry.GetPath(&target) != B_OK)
		return false;

	FileReplacement replacement;
	status_t status = replacement.Begin(target.Path());
	if (status == B_OK)
		status = msg.Flatten(&replacement.File());
	if (status == B_OK)
		status = replacement.Commit();
	return status == B_OK;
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
