// Collects the end of child processes that the kit starts and does not
// wait for (the desktop's opener), on a thread of its own: no caller
// waits for another program, and none is left a zombie. Only the children
// handed to it are collected; a child that another part of the process
// waits for is never taken from it.
//
// Each child is watched through a process descriptor (pidfd), so the
// thread sleeps until one of them ends. Where the kernel gives none, the
// child is looked at a few times a second instead.
#ifndef _PELKO_CHILD_REAPER_H
#define _PELKO_CHILD_REAPER_H

#include <SupportDefs.h>

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace BPrivate {

class ChildReaper {
public:
	// Runs on the reaper's thread once the child has been collected, with
	// its wait status (see waitpid). collected is false when something
	// else in the process collected it first: the status is not known.
	typedef std::function<void(int status, bool collected)> EndHook;

	// How children are watched; without descriptors, as where the kernel
	// gives none (for the tests of that way).
	enum watch_mode { WATCH_BY_DESCRIPTOR, WATCH_BY_LOOKING };

	explicit				ChildReaper(
								watch_mode mode = WATCH_BY_DESCRIPTOR);
	// Stops the thread without waiting for any child: those still running
	// run on, and the system collects them once this process has ended.
							~ChildReaper();
							ChildReaper(const ChildReaper&) = delete;
			ChildReaper&	operator=(const ChildReaper&) = delete;

	// Takes over child, a process this one started and has not waited
	// for; hook runs once it has ended. B_NO_MORE_THREADS when the thread
	// could not be started (the child is then not watched).
			status_t		Watch(pid_t child, EndHook hook);
	// The children handed over that have not been collected yet.
			int32			CountWatched() const;

	// The one the kit's launches use, made at its first use.
	static	ChildReaper&	Default();

private:
	struct Child {
		pid_t		pid;
		int			descriptor;
		EndHook		hook;
	};
	struct Ended {
		int			status;
		bool		collected;
		EndHook		hook;
	};

			void			_Run();
			bool			_Wait(std::vector<pid_t>* ready);
			std::vector<Ended> _Collect(const std::vector<pid_t>& ready);
			void			_Wake();

			watch_mode		fMode;
	mutable	std::mutex		fLock;
			std::vector<Child> fChildren;
			bool			fStopping;
			int				fWakePipe[2];
			std::thread		fThread;
};

}	// namespace BPrivate

#endif	// _PELKO_CHILD_REAPER_H
