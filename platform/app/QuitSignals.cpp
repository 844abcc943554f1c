#include "QuitSignals.h"

#include <AppDefs.h>
#include <Message.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace BPrivate {

namespace {

const int kQuitSignals[] = { SIGTERM, SIGINT, SIGHUP };
const int kQuitSignalCount = int(sizeof(kQuitSignals) / sizeof(kQuitSignals[0]));

// Shared with the handler, which may touch nothing else.
volatile sig_atomic_t sSignalsSeen = 0;
int sSignalPipe[2] = { -1, -1 };
std::atomic<bool> sInUse(false);
std::atomic<QuitSignals::QuitComingHook> sQuitComing(nullptr);
struct sigaction sOldActions[kQuitSignalCount];


void
quit_signal_handler(int signal)
{
	// The quit signals are blocked while this runs, so the count cannot
	// be raced by another of them.
	const sig_atomic_t seen = sSignalsSeen;
	sSignalsSeen = seen + 1;
	if (seen > 0) {
		// Asked again: the program did not end in time, or the user
		// insists. The default action ends the process as the signal
		// leaves this handler.
		struct sigaction action;
		memset(&action, 0, sizeof(action));
		action.sa_handler = SIG_DFL;
		sigemptyset(&action.sa_mask);
		sigaction(signal, &action, NULL);
		raise(signal);
		return;
	}
	const int savedErrno = errno;
	const char byte = char(signal);
	// A full pipe cannot happen: only one byte is ever written.
	ssize_t ignored = write(sSignalPipe[1], &byte, 1);
	(void)ignored;
	errno = savedErrno;
}


bool
make_pipe(int fds[2])
{
	if (pipe2(fds, O_CLOEXEC) != 0) {
		fprintf(stderr, "QuitSignals: no pipe: %s\n", strerror(errno));
		fds[0] = fds[1] = -1;
		return false;
	}
	return true;
}


void
close_pipe(int fds[2])
{
	for (int i = 0; i < 2; i++) {
		if (fds[i] >= 0)
			close(fds[i]);
		fds[i] = -1;
	}
}

}	// namespace


QuitSignals::QuitSignals(const BMessenger& target)
	:
	fTarget(target),
	fStopPipe{ -1, -1 },
	fInstalled(false)
{
	bool expected = false;
	if (!sInUse.compare_exchange_strong(expected, true))
		return;
	if (!make_pipe(sSignalPipe) || !make_pipe(fStopPipe)) {
		close_pipe(sSignalPipe);
		close_pipe(fStopPipe);
		sInUse = false;
		return;
	}
	sSignalsSeen = 0;
	fWatcher = std::thread([this] { _Watch(); });

	struct sigaction action;
	memset(&action, 0, sizeof(action));
	action.sa_handler = quit_signal_handler;
	sigemptyset(&action.sa_mask);
	for (int signal : kQuitSignals)
		sigaddset(&action.sa_mask, signal);
	action.sa_flags = SA_RESTART;
	for (int i = 0; i < kQuitSignalCount; i++)
		sigaction(kQuitSignals[i], &action, &sOldActions[i]);
	fInstalled = true;
}


QuitSignals::~QuitSignals()
{
	if (!fInstalled)
		return;
	for (int i = 0; i < kQuitSignalCount; i++)
		sigaction(kQuitSignals[i], &sOldActions[i], NULL);

	const char stop = 0;
	ssize_t ignored = write(fStopPipe[1], &stop, 1);
	(void)ignored;
	fWatcher.join();
	close_pipe(fStopPipe);
	close_pipe(sSignalPipe);
	sInUse = false;
}


void
QuitSignals::SetQuitComingHook(QuitComingHook hook)
{
	sQuitComing.store(hook);
}


void
QuitSignals::_Watch()
{
	struct pollfd fds[2] = {
		{ sSignalPipe[0], POLLIN, 0 },
		{ fStopPipe[0], POLLIN, 0 }
	};
	while (true) {
		if (poll(fds, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			fprintf(stderr, "QuitSignals: poll failed: %s\n", strerror(errno));
			return;
		}
		if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
			return;
		if ((fds[0].revents & POLLIN) != 0) {
			char byte;
			if (read(sSignalPipe[0], &byte, 1) == 1) {
				if (QuitComingHook hook = sQuitComing.load())
					hook();
				BMessage quit(B_QUIT_REQUESTED);
				fTarget.SendMessage(&quit);
			}
		}
	}
}

}	// namespace BPrivate
