// Every looper of the process, by address. It answers for a looper that
// may have been deleted meanwhile: the address is looked up before
// anything of the looper is touched, and the shared port keeps the lock
// alive while a thread waits for it.
#ifndef _LOOPER_REGISTRY_H
#define _LOOPER_REGISTRY_H

#include <SupportDefs.h>

#include <memory>

class BLooper;

namespace BPrivate {

class LooperPort;

class LooperRegistry {
public:
	static	void			Add(const BLooper* looper,
								std::shared_ptr<LooperPort> port);
	static	void			Remove(const BLooper* looper);

	// Null when no such looper exists (any more).
	static	std::shared_ptr<LooperPort> PortFor(const BLooper* looper);

	// Locks the looper at that address if it still exists: B_BAD_VALUE
	// when it does not or when it is deleted while the caller waits.
	static	status_t		Lock(const BLooper* looper, bigtime_t timeout);

	static	BLooper*		LooperForThread(thread_id thread);
};

}	// namespace BPrivate

#endif	// _LOOPER_REGISTRY_H
