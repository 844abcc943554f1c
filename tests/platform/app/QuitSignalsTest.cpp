// The quit signals while the application's loop runs: the first one of
// each kind reaches the application as its own quit request, once, after
// the quit-coming hook; a second one ends the process at once. Each case runs in a child process
// of its own, since it signals the whole process.
#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <OS.h>
#include <QuitSignals.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char* kSignature = "application/x-vnd.Pelko-QuitSignalsTest";

// Refuses every quit request and says on a semaphore that it was asked.
class RefusingApp : public BApplication {
public:
	RefusingApp(sem_t* asked, bool agree)
		: BApplication(kSignature), fAsked(asked), fAgree(agree) {}

	bool QuitRequested() override
	{
		sem_post(fAsked);
		return fAgree;
	}

	void ReadyToRun() override { sem_post(fAsked); }

private:
	sem_t*	fAsked;
	bool	fAgree;
};


// Runs in the child: the loop on a thread of its own, one signal, and
// the exit status 10 plus the number of quit requests asked before the
// loop ended. Exits 1 on a broken step.
[[noreturn]] void
signal_once_and_report(int signal)
{
	static sem_t asked;
	sem_init(&asked, 0, 0);
	RefusingApp* app = new RefusingApp(&asked, true);
	std::thread loop([app] { app->Run(); });
	if (sem_wait(&asked) != 0)	// ready
		_exit(1);
	kill(getpid(), signal);
	loop.join();
	int32 count = 0;
	while (sem_trywait(&asked) == 0)
		count++;
	delete app;
	_exit(10 + count);
}


// Runs in the child: an application that refuses to quit gets one
// signal, is asked, and then a second signal must end the process.
[[noreturn]] void
signal_twice_while_refusing(int signal)
{
	static sem_t asked;
	sem_init(&asked, 0, 0);
	RefusingApp* app = new RefusingApp(&asked, false);
	std::thread loop([app] { app->Run(); });
	if (sem_wait(&asked) != 0)	// ready
		_exit(1);
	kill(getpid(), signal);
	if (sem_wait(&asked) != 0)	// asked to quit, refused
		_exit(1);
	kill(getpid(), signal);
	// Only the signal may end the process now; should it not, the alarm
	// does, and the test fails on the wrong signal instead of hanging.
	alarm(30);
	for (;;)
		pause();
}


class QuitSignalsTest : public testing::TestWithParam<int> {
protected:
	void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}	// namespace


TEST_P(QuitSignalsTest, FirstSignalIsOneQuitRequest)
{
	EXPECT_EXIT(signal_once_and_report(GetParam()), testing::ExitedWithCode(11),
		"");
}


TEST_P(QuitSignalsTest, SecondSignalEndsTheProcessAtOnce)
{
	EXPECT_EXIT(signal_twice_while_refusing(GetParam()),
		testing::KilledBySignal(GetParam()), "");
}


TEST(QuitSignalsAfterRun, SignalAfterTheLoopHasTheDefaultAction)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT({
		static sem_t asked;
	sem_init(&asked, 0, 0);
		RefusingApp* app = new RefusingApp(&asked, true);
		app->PostMessage(B_QUIT_REQUESTED);
		app->Run();
		delete app;
		kill(getpid(), SIGTERM);
		_exit(0);
	}, testing::KilledBySignal(SIGTERM), "");
}


// Says with its exit status whether the quit-coming hook had run when
// the quit request came: 20 when it had, 21 when not.
std::atomic<bool> sQuitComingRan(false);

class HookCheckingApp : public BApplication {
public:
	explicit HookCheckingApp(sem_t* ready)
		: BApplication(kSignature), fReady(ready) {}

	void ReadyToRun() override { sem_post(fReady); }
	bool QuitRequested() override { _exit(sQuitComingRan ? 20 : 21); }

private:
	sem_t*	fReady;
};


TEST(QuitSignalsHook, TheQuitComingHookRunsBeforeTheQuitRequest)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT({
		static sem_t ready;
		sem_init(&ready, 0, 0);
		BPrivate::QuitSignals::SetQuitComingHook([] { sQuitComingRan = true; });
		HookCheckingApp* app = new HookCheckingApp(&ready);
		std::thread loop([app] { app->Run(); });
		sem_wait(&ready);
		kill(getpid(), SIGTERM);
		loop.join();
		_exit(1);
	}, testing::ExitedWithCode(20), "");
}


// Writes past the file-size limit from inside the loop and ends the
// process with 12 when the write failed with its error.
class FileSizeLimitApp : public BApplication {
public:
	FileSizeLimitApp() : BApplication(kSignature) {}

	void ReadyToRun() override
	{
		char path[] = "/tmp/pelko-fsize-XXXXXX";
		int fd = mkstemp(path);
		unlink(path);
		const char byte = 0;
		ssize_t written = 0;
		for (int i = 0; i <= 4096 && written >= 0; i++)
			written = write(fd, &byte, 1);
		_exit(written < 0 && errno == EFBIG ? 12 : 1);
	}
};


TEST(QuitSignalsFileSize, AWritePastTheLimitFailsInsteadOfEndingTheProgram)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT({
		struct rlimit limit;
		limit.rlim_cur = limit.rlim_max = 4096;
		setrlimit(RLIMIT_FSIZE, &limit);
		FileSizeLimitApp* app = new FileSizeLimitApp();
		app->Run();
		_exit(1);
	}, testing::ExitedWithCode(12), "");
}


INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalsTest,
	testing::Values(SIGTERM, SIGINT, SIGHUP),
	[](const testing::TestParamInfo<int>& info) {
		switch (info.param) {
			case SIGTERM: return "SIGTERM";
			case SIGINT: return "SIGINT";
			default: return "SIGHUP";
		}
	});
