#include "ChildReaper.h"

#include <Errors.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// How often a child without a descriptor is looked at.
const int kLookIntervalMs = 200;


int
open_process_descriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
	const long descriptor = syscall(SYS_pidfd_open, pid, 0);
	if (descriptor >= 0) {
		fcntl(int(descriptor), F_SETFD, FD_CLOEXEC);
		return int(descriptor);
	}
#else
	(void)pid;
#endif
	return -1;
}

}	// namespace


ChildReaper::ChildReaper(watch_mode mode)
	:
	fMode(mode),
	fStopping(false),
	fWakePipe{ -1, -1 }
{
	if (pipe2(fWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
		fprintf(stderr, "ChildReaper: no pipe: %s\n", strerror(errno));
		fWakePipe[0] = fWakePipe[1] = -1;
		return;
	}
	try {
		fThread = std::thread(&ChildReaper::_Run, this);
	} catch (const std::system_error& error) {
		fprintf(stderr, "ChildReaper: no thread: %s\n", error.what());
	}
}


ChildReaper::~ChildReaper()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fStopping = true;
	}
	_Wake();
	if (fThread.joinable())
		fThread.join();
	for (const Child& child : fChildren) {
		if (child.descriptor >= 0)
			close(child.descriptor);
	}
	for (int& end : fWakePipe) {
		if (end >= 0)
			close(end);
	}
}


status_t
ChildReaper::Watch(pid_t child, EndHook hook)
{
	if (!fThread.joinable())
		return B_NO_MORE_THREADS;
	// The child cannot have been collected yet, so the number still
	// names it and the descriptor is its own.
	const int descriptor = fMode == WATCH_BY_DESCRIPTOR
		? open_process_descriptor(child) : -1;
	{
		std::lock_guard<std::mutex> lock(fLock);
		fChildren.push_back({ child, descriptor, std::move(hook) });
	}
	_Wake();
	return B_OK;
}


int32
ChildReaper::CountWatched() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return int32(fChildren.size());
}


ChildReaper&
ChildReaper::Default()
{
	static ChildReaper reaper;
	return reaper;
}


// #pragma mark - private


void
ChildReaper::_Run()
{
	std::vector<pid_t> ready;
	while (_Wait(&ready)) {
		for (Ended& ended : _Collect(ready))
			ended.hook(ended.status, ended.collected);
	}
}


// Sleeps until a child may have ended or the reaper is woken; ready gets
// the children to look at: those whose descriptor says they ended, and
// those without one. False once the reaper stops.
bool
ChildReaper::_Wait(std::vector<pid_t>* ready)
{
	std::vector<pollfd> descriptors{ { fWakePipe[0], POLLIN, 0 } };
	std::vector<pid_t> watched;
	bool looking = false;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fStopping)
			return false;
		for (const Child& child : fChildren) {
			watched.push_back(child.pid);
			// A negative descriptor is left alone by poll.
			descriptors.push_back({ child.descriptor, POLLIN, 0 });
			looking = looking || child.descriptor < 0;
		}
	}
	const int result = poll(descriptors.data(), descriptors.size(),
		looking ? kLookIntervalMs : -1);
	if (result < 0 && errno != EINTR) {
		fprintf(stderr, "ChildReaper: poll failed: %s\n", strerror(errno));
		return false;
	}
	char drained[64];
	while (read(fWakePipe[0], drained, sizeof(drained)) > 0) {
	}
	ready->clear();
	for (size_t i = 0; i < watched.size(); i++) {
		const pollfd& watch = descriptors[i + 1];
		if (watch.fd < 0 || (result > 0 && watch.revents != 0))
			ready->push_back(watched[i]);
	}
	std::lock_guard<std::mutex> lock(fLock);
	return !fStopping;
}


// Collects the ready children that have ended and hands back their
// hooks; the others stay watched.
std::vector<ChildReaper::Ended>
ChildReaper::_Collect(const std::vector<pid_t>& ready)
{
	std::vector<Ended> ended;
	std::lock_guard<std::mutex> lock(fLock);
	size_t kept = 0;
	for (size_t i = 0; i < fChildren.size(); i++) {
		Child& child = fChildren[i];
		int status = 0;
		pid_t result = 0;
		if (std::find(ready.begin(), ready.end(), child.pid) != ready.end())
			result = waitpid(child.pid, &status, WNOHANG);
		if (result == 0 || (result < 0 && errno == EINTR)) {
			if (kept != i)
				fChildren[kept] = std::move(child);
			kept++;
			continue;
		}
		// Collected now, or by something else before (ECHILD).
		ended.push_back({ status, result == child.pid, std::move(child.hook) });
		if (child.descriptor >= 0)
			close(child.descriptor);
	}
	fChildren.erase(fChildren.begin() + long(kept), fChildren.end());
	return ended;
}


void
ChildReaper::_Wake()
{
	if (fWakePipe[1] < 0)
		return;
	const char byte = 0;
	// A full pipe wakes the thread as well as one more byte would.
	ssize_t ignored = write(fWakePipe[1], &byte, 1);
	(void)ignored;
}

}	// namespace BPrivate
