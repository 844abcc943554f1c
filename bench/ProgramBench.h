// What the benchmarks of the whole program share: the settings of a user
// with the fullest history, starting a program with its own settings
// folder, seeing its first frame on the X server, waiting until it is idle
// and reading what it holds in memory then.
#ifndef PROGRAM_BENCH_H
#define PROGRAM_BENCH_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Entry.h>
#include <File.h>
#include <Message.h>

#include "BenchSupport.h"
#include "desktop/XClient.h"
#include "desktop/XvfbServer.h"
#include "project/TCPelkoSItem.h"
#include "project/TMRUPP.h"
#include "project/TProjProf.h"

namespace bench {

namespace fs = std::filesystem;

const int kHistoryProjects = 10;
const int kHistorySources = 1000;
// How long a program must use no CPU at all to count as idle.
constexpr std::chrono::milliseconds kQuietSpan(100);
constexpr double kGiveUpMs = 30000;


// The program built beside the benchmarks; PELKO_BENCH_PROGRAM names
// another build of it, for figures before and after a change.
inline std::string
program_path()
{
	const char* other = getenv("PELKO_BENCH_PROGRAM");
	if (other != nullptr && other[0] != '\0')
		return other;
	return std::string(PELKO_BINARY_DIR) + "/CPelko";
}


inline std::string
bench_program_path(const char* name)
{
	return std::string(PELKO_BENCH_DIR) + "/" + name;
}


// The folder for a benchmark's settings and sources, beside the
// benchmarks rather than in the shared /tmp: the program watches every
// folder on the way to its settings, and a watch costs in proportion to
// what the folder holds, so a crowded /tmp would be timed instead of the
// program.
inline std::string
make_program_scratch()
{
	return make_scratch_folder(PELKO_BENCH_DIR, "scratch-");
}


inline TProjProf
make_history_project(const fs::path& root, int project)
{
	const fs::path folder = root / ("project" + std::to_string(project));
	fs::create_directories(folder);
	TProjProf proj;
	for (int i = 0; i < kHistorySources; i++) {
		const std::string path = (folder / ("image" + std::to_string(i)
			+ ".png")).string();
		std::ofstream(path) << "\x89PNG";
		entry_ref ref;
		get_ref_for_path(path.c_str(), &ref);
		proj.fSItems.AddItem(new TCPelkoSItem(ref, 1000 + i,
			("image" + std::to_string(i)).c_str()));
	}
	proj.fDest = (folder / "out.rsrc").string().c_str();
	proj.fProjName = ("project " + std::to_string(project)).c_str();
	return proj;
}


inline bool
write_message(const fs::path& path, const BMessage& message)
{
	BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	return file.InitCheck() == B_OK && message.Flatten(&file) == B_OK;
}


// The program's settings folder below a configuration folder.
inline fs::path
settings_folder(const fs::path& config)
{
	return config / "KOVANI" / "MippletonPelko";
}


// The settings of a user with a full history and a long project open,
// the sources in files/.
inline bool
write_full_history(const fs::path& files, const fs::path& config)
{
	const fs::path settings = settings_folder(config);
	fs::create_directories(settings);
	TMRUPP history;
	history.SetMaxMRUPP(kHistoryProjects);
	for (int i = 0; i < kHistoryProjects; i++)
		history.AddMRUPP(make_history_project(files, i));
	BMessage archive;
	history.Archive(&archive);
	if (!write_message(settings / "CPelko_MRUProj.arc", archive))
		return false;

	BMessage project;
	history.MRUPPAt(0)->Archive(&project);
	BMessage exitState;
	exitState.AddMessage("exPP", &project);
	exitState.AddRect("exFr", BRect(5, 25, 100, 100));
	return write_message(settings / "CPelko_ExitStates.arc", exitState);
}


// The rounds asked for as the first argument, at least one.
inline int
rounds_asked(int argc, char** argv, int fallback)
{
	return argc > 1 ? std::max(1, atoi(argv[1])) : fallback;
}


// This process's environment with XDG_CONFIG_HOME set to config.
inline std::vector<std::string>
environment_with_config(const fs::path& config)
{
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != nullptr; entry++) {
		if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0)
			environment.push_back(*entry);
	}
	environment.push_back("XDG_CONFIG_HOME=" + config.string());
	return environment;
}


inline std::vector<char*>
c_strings(const std::vector<std::string>& strings)
{
	std::vector<char*> pointers;
	for (const std::string& string : strings)
		pointers.push_back(const_cast<char*>(string.c_str()));
	pointers.push_back(nullptr);
	return pointers;
}


// Starts argv[0] with those arguments and that environment.
inline pid_t
start(const std::vector<std::string>& argv,
	const std::vector<std::string>& environment)
{
	std::vector<char*> arguments = c_strings(argv);
	std::vector<char*> envp = c_strings(environment);
	pid_t pid = -1;
	if (posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments.data(),
			envp.data()) != 0) {
		return -1;
	}
	return pid;
}


inline void
kill_and_reap(pid_t pid)
{
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
}


// The first top-level window on the server that shows a drawn frame (the
// server shows black before that). The bench's server holds one program
// at a time.
inline uint64_t
drawn_window(pelko_test::XClient& x)
{
	for (uint64_t window : x.StackingOrder()) {
		if (x.IsShown(window) && !x.IsOverrideRedirect(window)
			&& x.IsDrawn(window)) {
			return window;
		}
	}
	return 0;
}


// Milliseconds from started until the program's first frame is on the
// screen; negative when none came.
inline double
wait_first_frame(pelko_test::XClient& x, pid_t pid, Clock::time_point started)
{
	while (drawn_window(x) == 0) {
		if (ms_since(started) > kGiveUpMs
			|| waitpid(pid, nullptr, WNOHANG) == pid) {
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return ms_since(started);
}


// The CPU time all threads of the process have used, in nanoseconds: the
// scheduler's own count, far finer than the clock ticks of /proc/PID/stat.
inline long long
cpu_ns(pid_t pid)
{
	const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
	DIR* folder = opendir(tasks.c_str());
	if (folder == nullptr)
		return -1;
	long long total = 0;
	while (const dirent* entry = readdir(folder)) {
		if (entry->d_name[0] == '.')
			continue;
		std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
		long long ran = 0;
		if (stat >> ran)
			total += ran;
	}
	closedir(folder);
	return total;
}


// Waits until the process has used no CPU for the quiet span and answers
// the moment it was last seen working: the end of what it did on its own
// after starting, without the span waited to be sure of it.
inline Clock::time_point
wait_idle(pid_t pid)
{
	long long last = cpu_ns(pid);
	Clock::time_point lastBusy = Clock::now();
	while (Clock::now() - lastBusy < kQuietSpan) {
		std::this_thread::sleep_for(std::chrono::microseconds(500));
		const long long now = cpu_ns(pid);
		if (now != last) {
			last = now;
			lastBusy = Clock::now();
		}
	}
	return lastBusy;
}


// A program started and left until it fell idle: the figures of its
// start, in milliseconds from the spawn. pid is -1 when it failed to start
// or showed no frame (it is gone then).
struct Started {
	pid_t	pid = -1;
	double	frame = -1;		// the first frame on the screen
	double	idle = -1;		// the end of the work it did on its own
};


inline Started
start_until_idle(pelko_test::XClient& x, const std::vector<std::string>& argv,
	const std::vector<std::string>& environment)
{
	Started started;
	const Clock::time_point spawned = Clock::now();
	const pid_t pid = start(argv, environment);
	if (pid <= 0)
		return started;
	started.frame = wait_first_frame(x, pid, spawned);
	if (started.frame < 0) {
		kill_and_reap(pid);
		return started;
	}
	started.idle = std::chrono::duration<double, std::milli>(
		wait_idle(pid) - spawned).count();
	started.pid = pid;
	return started;
}


// What a benchmark of the program stands on: a private Xvfb for the
// programs it starts, exported to them, its own connection to it, and a
// scratch folder for settings and sources, removed at the end unless the
// benchmark keeps it.
class ProgramBench {
public:
	ProgramBench()
	{
		std::string reason;
		if (!fServer.Start(1024, 768, &reason))
			die(reason);
		fServer.Export();
		fX = std::make_unique<pelko_test::XClient>();
		if (!fX->IsOpen())
			die("no X connection");
		fRoot = make_program_scratch();
	}

	~ProgramBench()
	{
		if (!fKept)
			fs::remove_all(fRoot);
	}

	ProgramBench(const ProgramBench&) = delete;
	ProgramBench& operator=(const ProgramBench&) = delete;

	pelko_test::XClient& X() { return *fX; }
	const fs::path& Root() const { return fRoot; }
	void Keep() { fKept = true; }

	// A configuration folder Root()/name with the fullest history.
	fs::path FullHistory(const char* name)
	{
		const fs::path config = fRoot / name;
		if (!write_full_history(fRoot / "files", config))
			Fail("cannot write the settings");
		return config;
	}

	[[noreturn]] void Fail(const std::string& message)
	{
		fs::remove_all(fRoot);
		die(message);
	}

private:
	pelko_test::XvfbServer	fServer;
	std::unique_ptr<pelko_test::XClient> fX;
	fs::path				fRoot;
	bool					fKept = false;
};


// The three files the program writes when it quits.
inline const std::vector<std::string>&
settings_files()
{
	static const std::vector<std::string> files = { "CPelko_MRUProj.arc",
		"CPelko_ExitStates.arc", "CPelko_Prefs.arc" };
	return files;
}


// Gives the program Command+Q and answers the milliseconds until it ended
// with its settings written, the history file among them replaced anew;
// negative when it failed or did not end.
inline double
quit(pelko_test::XClient& x, pid_t pid, const fs::path& config)
{
	const fs::path settings = settings_folder(config);
	const fs::file_time_type before = fs::last_write_time(
		settings / settings_files()[0]);
	const Clock::time_point asked = Clock::now();
	x.PressKey("Alt_L");
	x.TypeKey("q");
	x.ReleaseKey("Alt_L");
	x.Sync();
	int status = 0;
	while (waitpid(pid, &status, WNOHANG) != pid) {
		if (ms_since(asked) > kGiveUpMs) {
			kill_and_reap(pid);
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	const double took = ms_since(asked);
	bool saved = fs::last_write_time(settings / settings_files()[0])
		!= before;
	for (const std::string& file : settings_files())
		saved = saved && fs::exists(settings / file);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 && saved ? took : -1;
}


// A figure of the process's status counted in KiB (field with its
// colon, "VmRSS:" say); -1 when the kernel gives none.
inline long
status_kib(pid_t pid, const std::string& field)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind(field, 0) == 0)
			return atol(line.c_str() + field.size());
	}
	return -1;
}


// The resident memory of the process, in KiB.
inline long
resident_kib(pid_t pid)
{
	return status_kib(pid, "VmRSS:");
}


// What the resident memory is made of, in MiB: pages the process wrote
// or allocated (heap, stacks, relocated data), pages of the files it
// maps (the code of its libraries, its fonts) and shared memory (the X
// surface). Only the first is the program's own to shrink in the main;
// the second grows with every library and font it touches.
struct ResidentParts {
	double	anonymousMiB = -1;
	double	fileMiB = -1;
	double	sharedMiB = -1;
};


inline ResidentParts
resident_parts(pid_t pid)
{
	ResidentParts parts;
	parts.anonymousMiB = status_kib(pid, "RssAnon:") / 1024.0;
	parts.fileMiB = status_kib(pid, "RssFile:") / 1024.0;
	parts.sharedMiB = status_kib(pid, "RssShmem:") / 1024.0;
	return parts;
}

}	// namespace bench

#endif	// PROGRAM_BENCH_H
