#include "LooperRegistry.h"

#include <map>
#include <mutex>

#include "LooperPort.h"

namespace BPrivate {

namespace {

struct Registry {
	std::mutex mutex;
	std::map<const BLooper*, std::shared_ptr<LooperPort>> ports;
};


// Never destroyed: loopers may still come and go while the program's
// static objects are being destroyed.
Registry&
registry()
{
	static Registry* sRegistry = new Registry;
	return *sRegistry;
}

}	// namespace


void
LooperRegistry::Add(const BLooper* looper, std::shared_ptr<LooperPort> port)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	r.ports[looper] = std::move(port);
}


void
LooperRegistry::Remove(const BLooper* looper)
{
	// Declared first so that, should this be the last reference, the port
	// dies after the registry's mutex is released.
	std::shared_ptr<LooperPort> port;
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	auto found = r.ports.find(looper);
	if (found == r.ports.end())
		return;
	port = std::move(found->second);
	r.ports.erase(found);
}


std::shared_ptr<LooperPort>
LooperRegistry::PortFor(const BLooper* looper)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	auto found = r.ports.find(looper);
	return found == r.ports.end() ? nullptr : found->second;
}


status_t
LooperRegistry::Lock(const BLooper* looper, bigtime_t timeout)
{
	// The registry's mutex is not held while waiting for the looper.
	std::shared_ptr<LooperPort> port = PortFor(looper);
	if (port == nullptr)
		return B_BAD_VALUE;
	return port->Lock().Lock(timeout);
}


BLooper*
LooperRegistry::LooperForThread(thread_id thread)
{
	if (thread < 0)
		return nullptr;
	Registry& r = registry();
	std::lock_guard<std::mutex> lock(r.mutex);
	for (const auto& [looper, port] : r.ports) {
		if (port->Thread() == thread)
			return const_cast<BLooper*>(looper);
	}
	return nullptr;
}

}	// namespace BPrivate
