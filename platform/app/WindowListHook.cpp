/*
 * Keeps the one installed hook in an atomic pointer, so threads can read and replace it without a
 * lock.
 */
#include "WindowListHook.h"

#include <atomic>

namespace BPrivate {

namespace {

std::atomic<WindowListHook*> sHook{nullptr};

}	// namespace


void
WindowListHook::Install(WindowListHook* hook)
{
	sHook.store(hook);
}


WindowListHook*
WindowListHook::Installed()
{
	return sHook.load();
}

}	// namespace BPrivate
