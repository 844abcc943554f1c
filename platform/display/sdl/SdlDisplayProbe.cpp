/*
 * A mutex-guarded record of each surface's state, written by the Publish calls and read by waits
 * that sleep on one condition variable. Changes that a wait tests for are made under the lock and
 * announced after its release, so a woken waiter can take the lock at once. PublishSurface creates
 * a record; later calls for that id update it, or do nothing once it is erased.
 */
#include "SdlDisplayProbe.h"

#include <chrono>

namespace BPrivate {

SdlDisplayProbe::SdlDisplayProbe(std::function<void()> sync)
	:
	fSync(std::move(sync))
{
}


void
SdlDisplayProbe::PublishSurface(surface_id id, uint64 x11Window)
{
	std::lock_guard<std::mutex> lock(fLock);
	// A repeated call replaces only the window and keeps shown and framesShown. No notify follows,
	// since no wait tests this field.
	fSurfaces[id].x11Window = x11Window;
}


void
SdlDisplayProbe::PublishShown(surface_id id, bool shown)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end())
			return;
		found->second.shown = shown;
	}
	fChanged.notify_all();
}


void
SdlDisplayProbe::PublishFrameShown(surface_id id)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fSurfaces.find(id);
		if (found == fSurfaces.end())
			return;
		found->second.framesShown++;
	}
	fChanged.notify_all();
}


void
SdlDisplayProbe::PublishGone(surface_id id)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSurfaces.erase(id);
	}
	fChanged.notify_all();
}


void
SdlDisplayProbe::PublishCapture(surface_id id)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCapture = id;
	}
	fChanged.notify_all();
}


void
SdlDisplayProbe::PublishDriver(const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	fDriver = name;
}


void
SdlDisplayProbe::Sync()
{
	fSync();
}


bool
SdlDisplayProbe::WaitForFrames(surface_id id, int32 count, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	bool gone = false;
	const bool shown = fChanged.wait_for(lock,
		std::chrono::microseconds(timeout), [&] {
			auto found = fSurfaces.find(id);
			// An id with no record reads as gone, so the wait ends at once with false instead of
			// using up its timeout.
			gone = found == fSurfaces.end();
			// The count runs from the record's creation: with 2 frames already shown, a count of 3
			// needs just one more.
			return gone || found->second.framesShown >= count;
		});
	return shown && !gone;
}


surface_id
SdlDisplayProbe::WaitForCapture(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	fChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[this] { return fCapture != 0; });
	return fCapture;
}


bool
SdlDisplayProbe::WaitForRelease(bigtime_t timeout)
{
	// A release asked for must have been carried out: while a hold is
	// still being taken, nothing is shown as held either.
	Sync();
	// Taken only after Sync, because the display's thread needs this lock to publish what Sync
	// waits for.
	std::unique_lock<std::mutex> lock(fLock);
	return fChanged.wait_for(lock, std::chrono::microseconds(timeout),
		[this] { return fCapture == 0; });
}


bool
SdlDisplayProbe::WaitForHidden(surface_id id, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	return fChanged.wait_for(lock, std::chrono::microseconds(timeout), [&] {
		auto found = fSurfaces.find(id);
		return found == fSurfaces.end() || !found->second.shown;
	});
}


uint64
SdlDisplayProbe::X11Window(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fSurfaces.find(id);
	return found != fSurfaces.end() ? found->second.x11Window : 0;
}


std::string
SdlDisplayProbe::DriverName()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fDriver;
}

}	// namespace BPrivate
