#include "lang/TRsrcMsg.h"

#include <Application.h>
#include <File.h>
#include <Resources.h>
#include <TypeConstants.h>


TRsrcMsg::TRsrcMsg()
	:
	fFromFile(false)
{
}


bool
TRsrcMsg::SetTo(const BEntry& entry)
{
	fEntry = entry;
	fFromFile = true;
	return true;
}


bool
TRsrcMsg::Unset()
{
	fEntry.Unset();
	fFromFile = false;
	return true;
}


bool
TRsrcMsg::GetMessage(const char* name, BMessage* out)
{
	if (fFromFile)
		return GetMessageFromFlattened(name, out);
	return GetMessageFromRsrc(name, out);
}


bool
TRsrcMsg::GetMessageFromRsrc(const char* name, BMessage* out)
{
	if (name == NULL || out == NULL)
		return false;

	BResources* resources = BApplication::AppResources();
	if (resources == NULL)
		return false;

	// The data stays with the resources object.
	size_t size = 0;
	const void* data = resources->LoadResource('RAWT', name, &size);
	if (data == NULL)
		return false;

	// Bounded by the resource's size: a damaged resource must not make us
	// read past its data.
	return out->Unflatten(static_cast<const char*>(data), ssize_t(size))
		== B_OK;
}


bool
TRsrcMsg::GetMessageFromFlattened(const char* name, BMessage* out)
{
	if (name == NULL || out == NULL)
		return false;

	BFile file(&fEntry, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return false;

	off_t size = 0;
	if (file.GetSize(&size) != B_OK || size > kMaxFileSize)
		return false;

	// A file that is no flattened message leaves the outer message empty,
	// and the field is then simply not found.
	BMessage outer;
	if (outer.Unflatten(&file) != B_OK)
		return false;
	return outer.FindMessage(name, out) == B_OK;
}
