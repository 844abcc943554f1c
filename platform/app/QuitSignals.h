// The requests of the desktop session and of a terminal to end the
// program, SIGTERM, SIGINT and SIGHUP, turned into the application's own
// quit request: the first of them posts B_QUIT_REQUESTED to the
// application once, so that it ends as through its Quit command, saving
// what it saves then; a second ends the process at once, with the
// signal's default action.
//
// The handler only writes a byte into a pipe (all it may safely do); a
// thread of its own reads the pipe, runs the quit-coming hook and posts
// the message.
#ifndef _PELKO_QUIT_SIGNALS_H
#define _PELKO_QUIT_SIGNALS_H

#include <Messenger.h>

#include <thread>

namespace BPrivate {

class QuitSignals {
public:
	// Installed for the life of the object, which tells target; one
	// object at a time (a second one installs nothing).
	explicit				QuitSignals(const BMessenger& target);
							~QuitSignals();
							QuitSignals(const QuitSignals&) = delete;
			QuitSignals&	operator=(const QuitSignals&) = delete;

			bool			IsInstalled() const { return fInstalled; }

	// Runs on the watcher's thread when a quit signal comes, before the
	// quit request goes out: the interface kit answers its alerts there,
	// so that the quit never waits on a thread that waits for a person.
	// One hook for the process; NULL removes it.
	typedef void (*QuitComingHook)();
	static	void			SetQuitComingHook(QuitComingHook hook);

private:
			void			_Watch();

			BMessenger		fTarget;
			std::thread		fWatcher;
			int				fStopPipe[2];
			bool			fInstalled;
};

}	// namespace BPrivate

#endif	// _PELKO_QUIT_SIGNALS_H
