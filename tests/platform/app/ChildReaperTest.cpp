// The collector of the kit's child processes: each child handed over is
// collected once it ends and its hook hears how it ended; a child not
// handed over stays for its own waiter; the reaper goes without waiting
// for a child that still runs. Both ways of watching, by descriptor and
// by looking.
#include <ChildReaper.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/NamedPipe.h"
#include "common/TestSupport.h"

extern char** environ;

using BPrivate::ChildReaper;

namespace {

// Only against a hang; nothing is timed by it.
constexpr auto kTimeout = std::chrono::seconds(20);


pid_t
start_shell(const std::string& script)
{
	const char* argv[] = { "sh", "-c", script.c_str(), NULL };
	pid_t child = -1;
	if (posix_spawnp(&child, "sh", NULL, NULL, const_cast<char**>(argv),
			environ) != 0) {
		return -1;
	}
	return child;
}


// True when pid is no child of this process any more: nothing is left
// of it to collect.
bool
collected(pid_t pid)
{
	siginfo_t info;
	return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0
		&& errno == ECHILD;
}


// The wait statuses the hooks heard, by child.
class Ends {
public:
	ChildReaper::EndHook HookFor(pid_t pid)
	{
		return [this, pid](int status, bool wasCollected) {
			std::lock_guard<std::mutex> lock(fLock);
			fStatus[pid] = wasCollected ? status : -1;
			fChanged.notify_all();
		};
	}

	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, kTimeout,
			[&] { return fStatus.size() >= count; });
	}

	int StatusOf(pid_t pid)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fStatus.count(pid) != 0 ? fStatus[pid] : -2;
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::map<pid_t, int>	fStatus;
};


class ChildReaperTest
	: public testing::TestWithParam<ChildReaper::watch_mode> {
};

}	// namespace


TEST_P(ChildReaperTest, EachChildIsCollectedAndItsHookHearsHowItEnded)
{
	const struct {
		const char*	script;
		int			status;
	} cases[] = {
		{ "exit 0", 0 },
		{ "exit 3", 3 << 8 },
		{ "kill -TERM $$", SIGTERM },
	};
	ChildReaper reaper(GetParam());
	Ends ends;
	pid_t children[3];
	for (size_t i = 0; i < 3; i++) {
		children[i] = start_shell(cases[i].script);
		ASSERT_GT(children[i], 0);
		ASSERT_EQ(reaper.Watch(children[i], ends.HookFor(children[i])), B_OK);
	}
	ASSERT_TRUE(ends.WaitFor(3));
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(ends.StatusOf(children[i]), cases[i].status)
			<< cases[i].script;
		EXPECT_TRUE(collected(children[i])) << cases[i].script;
	}
	EXPECT_EQ(reaper.CountWatched(), 0);
}


TEST_P(ChildReaperTest, AChildNotHandedOverStaysForItsOwnWaiter)
{
	ChildReaper reaper(GetParam());
	Ends ends;
	const pid_t other = start_shell("exit 7");
	ASSERT_GT(other, 0);
	// Ended before the reaper's own child is, and left uncollected.
	siginfo_t info;
	ASSERT_EQ(waitid(P_PID, id_t(other), &info, WEXITED | WNOWAIT), 0);

	const pid_t child = start_shell("exit 0");
	ASSERT_GT(child, 0);
	ASSERT_EQ(reaper.Watch(child, ends.HookFor(child)), B_OK);
	ASSERT_TRUE(ends.WaitFor(1));

	int status = 0;
	ASSERT_EQ(waitpid(other, &status, WNOHANG), other);
	EXPECT_EQ(WEXITSTATUS(status), 7);
}


TEST_P(ChildReaperTest, GoesWithoutWaitingForAChildThatRuns)
{
	pelko_test::ScopedTempDir dir;
	pelko_test::NamedPipe gate(dir.Join("gate"));
	const pid_t child = start_shell("read line < '" + gate.Path() + "'");
	ASSERT_GT(child, 0);
	auto reaper = std::make_unique<ChildReaper>(GetParam());
	ASSERT_EQ(reaper->Watch(child, [](int, bool) {}), B_OK);

	std::future<void> gone = std::async(std::launch::async,
		[&reaper] { reaper.reset(); });
	const bool returned = gone.wait_for(kTimeout) == std::future_status::ready;
	// The child still runs, and is this process's to collect.
	siginfo_t info = {};
	EXPECT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT),
		0);
	EXPECT_EQ(info.si_pid, 0) << "the child ended";
	ASSERT_TRUE(gate.WriteLine());
	int status = -1;
	EXPECT_EQ(waitpid(child, &status, 0), child);
	EXPECT_EQ(status, 0);
	EXPECT_TRUE(returned) << "the reaper waited for its child";
}


INSTANTIATE_TEST_SUITE_P(Modes, ChildReaperTest,
	testing::Values(ChildReaper::WATCH_BY_DESCRIPTOR,
		ChildReaper::WATCH_BY_LOOKING),
	[](const testing::TestParamInfo<ChildReaper::watch_mode>& info) {
		return info.param == ChildReaper::WATCH_BY_DESCRIPTOR
			? "ByDescriptor" : "ByLooking";
	});
