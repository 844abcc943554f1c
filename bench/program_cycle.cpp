// The program as a user meets it, under a private Xvfb: from starting
// build/CPelko to the first frame of its main window on the screen, and
// from Command+Q (given once the program is idle, its history read) to
// the process having ended with every settings file written. The settings folder holds the fullest history (10 projects of
// 1,000 sources) and a 1,000-item project on screen. Goals: start under
// 100 ms, quit under 200 ms; the medians of several rounds.
//
//   build/bench/program_cycle [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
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

using bench::Clock;
using bench::ms_since;

namespace fs = std::filesystem;

namespace {

const int kProjects = 10;
const int kSources = 1000;


TProjProf
make_project(const fs::path& root, int project)
{
	const fs::path folder = root / ("project" + std::to_string(project));
	fs::create_directories(folder);
	TProjProf proj;
	for (int i = 0; i < kSources; i++) {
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


bool
write_message(const fs::path& path, const BMessage& message)
{
	BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	return file.InitCheck() == B_OK && message.Flatten(&file) == B_OK;
}


// The settings of a user with a full history and a long project open.
bool
write_settings(const fs::path& files, const fs::path& settings)
{
	fs::create_directories(settings);
	TMRUPP history;
	history.SetMaxMRUPP(kProjects);
	for (int i = 0; i < kProjects; i++)
		history.AddMRUPP(make_project(files, i));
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


pid_t
start_program(const std::vector<std::string>& environment)
{
	const std::string path = std::string(PELKO_BINARY_DIR) + "/CPelko";
	char* argv[] = { const_cast<char*>(path.c_str()), nullptr };
	std::vector<char*> envp;
	for (const std::string& entry : environment)
		envp.push_back(const_cast<char*>(entry.c_str()));
	envp.push_back(nullptr);
	pid_t pid = -1;
	if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data())
			!= 0) {
		return -1;
	}
	return pid;
}


// The main window once it is shown with its first frame (the server shows
// black before that).
uint64_t
drawn_main_window(pelko_test::XClient& x)
{
	for (uint64_t window : x.StackingOrder()) {
		if (!x.IsShown(window) || x.Title(window) != "Mippleton Pelko")
			continue;
		int left = 0, top = 0, width = 0, height = 0;
		if (!x.Geometry(window, &left, &top, &width, &height))
			continue;
		const std::vector<uint32_t> pixel = x.Grab(left + width / 2,
			top + height / 2, 1, 1);
		if (!pixel.empty() && pixel[0] != 0)
			return window;
	}
	return 0;
}


// The CPU time the process has used, in clock ticks.
long
cpu_ticks(pid_t pid)
{
	std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
	std::string field;
	long ticks = 0;
	// utime and stime are the 14th and 15th fields; the name (field 2)
	// holds no space here.
	for (int i = 1; i <= 15 && stat >> field; i++) {
		if (i >= 14)
			ticks += atol(field.c_str());
	}
	return ticks;
}


// Waits until the program has finished what it does after its first
// frame (reading the history): no CPU time used for 100 ms.
void
wait_settled(pid_t pid)
{
	long last = cpu_ticks(pid);
	for (int quiet = 0; quiet < 10;) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		const long now = cpu_ticks(pid);
		quiet = now == last ? quiet + 1 : 0;
		last = now;
	}
}


double
median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values.empty() ? 0 : values[values.size() / 2];
}


struct Round {
	double	start = -1;
	double	settled = -1;
	double	quit = -1;
};


Round
run_round(pelko_test::XClient& x, const std::vector<std::string>& environment,
	const fs::path& settings)
{
	Round round;
	const Clock::time_point started = Clock::now();
	const pid_t pid = start_program(environment);
	if (pid <= 0)
		return round;
	while (drawn_main_window(x) == 0) {
		if (ms_since(started) > 30000) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
			return round;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	round.start = ms_since(started);
	// A user reads the window before quitting; the history is read
	// meanwhile.
	wait_settled(pid);
	round.settled = ms_since(started);

	const fs::file_time_type before = fs::last_write_time(
		settings / "CPelko_MRUProj.arc");
	const Clock::time_point asked = Clock::now();
	x.PressKey("Alt_L");
	x.TypeKey("q");
	x.ReleaseKey("Alt_L");
	x.Sync();
	int status = 0;
	while (waitpid(pid, &status, WNOHANG) != pid) {
		if (ms_since(asked) > 30000) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
			return round;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	const bool saved = fs::last_write_time(settings / "CPelko_MRUProj.arc")
			!= before
		&& fs::exists(settings / "CPelko_ExitStates.arc")
		&& fs::exists(settings / "CPelko_Prefs.arc");
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && saved)
		round.quit = ms_since(asked);
	return round;
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
	pelko_test::XvfbServer server;
	std::string reason;
	if (!server.Start(1024, 768, &reason)) {
		fprintf(stderr, "program_cycle: %s\n", reason.c_str());
		return 1;
	}
	server.Export();
	pelko_test::XClient x;
	if (!x.IsOpen()) {
		fprintf(stderr, "program_cycle: no X connection\n");
		return 1;
	}

	char pattern[] = "/tmp/pelko-bench-XXXXXX";
	if (mkdtemp(pattern) == nullptr)
		return 1;
	const fs::path root(pattern);
	const fs::path config = root / "config";
	const fs::path settings = config / "KOVANI" / "MippletonPelko";
	if (!write_settings(root / "files", settings)) {
		fprintf(stderr, "program_cycle: cannot write the settings\n");
		return 1;
	}
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != nullptr; entry++) {
		if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0)
			environment.push_back(*entry);
	}
	environment.push_back("XDG_CONFIG_HOME=" + config.string());

	std::vector<double> starts;
	std::vector<double> settles;
	std::vector<double> quits;
	for (int i = 0; i < rounds; i++) {
		const Round round = run_round(x, environment, settings);
		printf("round %d: start to first frame %.1f ms, history read by "
			"%.1f ms, Command+Q to exit %.1f ms\n", i + 1, round.start,
			round.settled, round.quit);
		if (round.start < 0 || round.quit < 0) {
			fprintf(stderr, "program_cycle: round %d failed\n", i + 1);
			fs::remove_all(root);
			return 1;
		}
		starts.push_back(round.start);
		settles.push_back(round.settled);
		quits.push_back(round.quit);
	}
	printf("median start to first frame: %.1f ms (goal: under 100 ms)\n",
		median(starts));
	printf("median start to the history menu filled: %.1f ms\n",
		median(settles));
	printf("median Command+Q to exit, everything saved: %.1f ms "
		"(goal: under 200 ms)\n", median(quits));
	if (getenv("PELKO_BENCH_KEEP") != nullptr)
		printf("settings kept in %s\n", config.c_str());
	else
		fs::remove_all(root);
	return 0;
}
