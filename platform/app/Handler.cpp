/*
 * Keeps a handler's name, its link to a looper, the next handler in its chain and the filters it
 * owns. The looper sets the link through _SetLooper, which passes it on to the filters as well.
 * Messages not understood travel along fNextHandler until the last handler answers a waiting
 * sender. Locking starts from the same link, which can change while a thread waits.
 */
#include <Handler.h>

#include <AppDefs.h>
#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>

#include "LooperRegistry.h"

BHandler::BHandler(const char* name)
	:
	fName(name != NULL ? name : ""),
	fHasName(name != NULL),
	fLooper(NULL),
	fNextHandler(NULL)
{
}


BHandler::BHandler(BMessage* archive)
	:
	BHandler(static_cast<const char*>(NULL))
{
	const char* name = NULL;
	if (archive != NULL && archive->FindString("_name", &name) == B_OK)
		SetName(name);
}


BHandler::~BHandler()
{
	// A looper must never keep the address of a handler that is gone.
	if (BLooper* looper = fLooper.load(); looper != NULL && looper != this)
		looper->RemoveHandler(this);
	// In a destructor this runs BHandler's own version, even when a subclass overrides it.
	SetFilterList(NULL);
}


status_t
BHandler::Archive(BMessage* data, bool /*deep*/) const
{
	if (data == NULL)
		return B_BAD_VALUE;
	if (!fHasName)
		return B_OK;
	return data->AddString("_name", fName.c_str());
}


void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != NULL) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message != NULL && message->IsSourceWaiting()) {
		BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
		message->SendReply(&reply);
	}
}


BLooper*
BHandler::Looper() const
{
	return fLooper.load();
}


void
BHandler::SetName(const char* name)
{
	// An empty name still counts as a name: after SetName("") Name() gives "", after SetName(NULL)
	// it gives NULL.
	fHasName = name != NULL;
	fName = fHasName ? name : "";
}


const char*
BHandler::Name() const
{
	return fHasName ? fName.c_str() : NULL;
}


void
BHandler::SetNextHandler(BHandler* handler)
{
	// A handler that is its own next one would pass a message around
	// for ever.
	fNextHandler = handler != this ? handler : NULL;
}


BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}


void
BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (fFilters == NULL)
		fFilters = std::make_unique<BList>();
	// A filter listed twice would be deleted twice by SetFilterList.
	if (fFilters->HasItem(filter))
		return;
	fFilters->AddItem(filter);
	filter->_SetLooper(fLooper.load());
}


bool
BHandler::RemoveFilter(BMessageFilter* filter)
{
	if (fFilters == NULL || !fFilters->RemoveItem(filter))
		return false;
	filter->_SetLooper(NULL);
	return true;
}


void
BHandler::SetFilterList(BList* filters)
{
	// Passing back the list from FilterList() changes nothing; otherwise the loop below would
	// delete the very filters being installed.
	if (filters != NULL && filters == fFilters.get())
		return;
	if (fFilters != NULL) {
		for (int32 i = 0; i < fFilters->CountItems(); i++)
			delete static_cast<BMessageFilter*>(fFilters->ItemAt(i));
	}
	fFilters.reset(filters);
	_SetFiltersLooper(fLooper.load());
}


BList*
BHandler::FilterList()
{
	return fFilters.get();
}


bool
BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper.load();
	if (looper == NULL)
		return B_BAD_VALUE;

	// By address: the looper may be deleted while this thread waits.
	status_t status = BPrivate::LooperRegistry::Lock(looper, timeout);
	if (status != B_OK)
		return status;
	// If the handler moved from looper A to looper B during the wait, the lock just gained is A's
	// and does not protect the handler, so it is given back.
	if (fLooper.load() != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}


void
BHandler::UnlockLooper()
{
	// The looper is looked up again here, so unlock before the handler leaves it: with fLooper
	// NULL nothing is unlocked.
	if (BLooper* looper = fLooper.load())
		looper->Unlock();
}


BHandler*
BHandler::ResolveSpecifier(BMessage* /*message*/, int32 /*index*/,
	BMessage* /*specifier*/, int32 /*what*/, const char* /*property*/)
{
	return this;
}


status_t
BHandler::GetSupportedSuites(BMessage* data)
{
	if (data == NULL)
		return B_BAD_VALUE;
	return data->AddString("suites", "suite/vnd.Be-handler");
}


void
BHandler::_SetLooper(BLooper* looper)
{
	fLooper.store(looper);
	_SetFiltersLooper(looper);
}


void
BHandler::_SetFiltersLooper(BLooper* looper)
{
	if (fFilters == NULL)
		return;
	for (int32 i = 0; i < fFilters->CountItems(); i++)
		static_cast<BMessageFilter*>(fFilters->ItemAt(i))->_SetLooper(looper);
}
