// A receiver of messages. A handler belongs to at most one looper, which
// dispatches the handler's messages on its own thread with its lock held;
// everything a handler does runs under that lock.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <SupportDefs.h>

#include <atomic>
#include <memory>
#include <string>

class BList;
class BLooper;
class BMessage;
class BMessageFilter;

class BHandler {
public:
							BHandler(const char* name = NULL);
	// Takes the name from the archive's string field "_name".
							BHandler(BMessage* archive);
	// A handler that still belongs to a looper leaves it first (the caller
	// holds that looper's lock). Its filters are deleted.
	virtual					~BHandler();

	// Adds the string field "_name" when the handler has a name.
	virtual	status_t		Archive(BMessage* data, bool deep = true) const;

	// The default answers what it does not understand: it hands the
	// message to the next handler, or, at the end of the chain, replies
	// B_MESSAGE_NOT_UNDERSTOOD when the sender waits for an answer.
	virtual	void			MessageReceived(BMessage* message);

			BLooper*		Looper() const;

			void			SetName(const char* name);
	// NULL when the handler has no name.
			const char*		Name() const;

	// Where MessageReceived passes what it does not handle. A looper sets
	// itself as the next handler of each handler added to it.
	virtual	void			SetNextHandler(BHandler* handler);
			BHandler*		NextHandler() const;

	// Filters that look at every message for this handler before it is
	// dispatched. The handler owns them and deletes them with itself;
	// RemoveFilter hands one back to the caller. The caller holds the
	// looper's lock when the handler belongs to one.
	virtual	void			AddFilter(BMessageFilter* filter);
	virtual	bool			RemoveFilter(BMessageFilter* filter);
	// Deletes the current filters and takes over the list and its filters
	// (NULL: no filters).
	virtual	void			SetFilterList(BList* filters);
			BList*			FilterList();

	// Lock the looper the handler belongs to. They fail with B_BAD_VALUE
	// when the handler has no looper or the looper has been deleted
	// meanwhile, and with B_MISMATCHED_VALUES when the handler changed
	// loopers while the caller waited; a timeout gives B_TIMED_OUT (or
	// B_WOULD_BLOCK for 0).
			bool			LockLooper();
			status_t		LockLooperWithTimeout(bigtime_t timeout);
			void			UnlockLooper();

	// Scripting: the default resolves every specifier to this handler.
	virtual	BHandler*		ResolveSpecifier(BMessage* message, int32 index,
								BMessage* specifier, int32 what,
								const char* property);
	// Adds "suite/vnd.Be-handler" to the string field "suites".
	virtual	status_t		GetSupportedSuites(BMessage* data);

private:
	friend class BLooper;

							BHandler(const BHandler&) = delete;
			BHandler&		operator=(const BHandler&) = delete;

	// Called by the looper with its lock held.
			void			_SetLooper(BLooper* looper);
			void			_SetFiltersLooper(BLooper* looper);

			std::string		fName;
			bool			fHasName;
	// Read without the looper's lock by LockLooper, written under it.
			std::atomic<BLooper*> fLooper;
			BHandler*		fNextHandler;
			std::unique_ptr<BList> fFilters;
};

#endif	// _HANDLER_H
