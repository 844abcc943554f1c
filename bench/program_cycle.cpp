// The program as a user meets it, under a private Xvfb: from starting
// build/CPelko to the first frame of its main window on the screen, and
// from Command+Q (given once the program is idle, its history read) to
// the process having ended with every settings file written. The settings
// folder holds the fullest history (10 projects of 1,000 sources) and a
// 1,000-item project on screen. "History read" is the moment the program
// last used the CPU before it fell idle, without the span waited to see it
// idle. Goals: start under 100 ms, quit under 200 ms; the medians of
// several rounds.
//
//   build/bench/program_cycle [ROUNDS]
//
// PELKO_BENCH_PROGRAM=path times another build of the program instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "BenchSupport.h"
#include "ProgramBench.h"
#include "desktop/XClient.h"

using namespace bench;

namespace {

struct Round {
	double	start = -1;
	double	settled = -1;
	double	quit = -1;
};


Round
run_round(pelko_test::XClient& x, const std::vector<std::string>& environment,
	const fs::path& config)
{
	// A user reads the window before quitting; the history is read
	// meanwhile.
	const Started started = start_until_idle(x, { program_path() },
		environment);
	Round round;
	if (started.pid < 0)
		return round;
	round.start = started.frame;
	round.settled = started.idle;
	round.quit = quit(x, started.pid, config);
	return round;
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = rounds_asked(argc, argv, 9);
	ProgramBench bench;
	pelko_test::XClient& x = bench.X();
	const fs::path config = bench.FullHistory("config");
	const std::vector<std::string> environment
		= environment_with_config(config);

	std::vector<double> starts;
	std::vector<double> settles;
	std::vector<double> quits;
	for (int i = 0; i < rounds; i++) {
		const Round round = run_round(x, environment, config);
		printf("round %d: start to first frame %.1f ms, history read by "
			"%.1f ms, Command+Q to exit %.1f ms\n", i + 1, round.start,
			round.settled, round.quit);
		if (round.start < 0 || round.quit < 0) {
			bench.Fail("round " + std::to_string(i + 1) + " failed");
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
	if (getenv("PELKO_BENCH_KEEP") != nullptr) {
		bench.Keep();
		printf("settings kept in %s\n", config.c_str());
	}
	return 0;
}
