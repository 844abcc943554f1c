// The wait a user has between launching the program and seeing it, and
// what the program then holds in memory while it waits for the user: under
// a private Xvfb, build/CPelko with empty settings and with the fullest
// history (10 projects of 1,000 sources), against a lean SDL2 program that
// opens a window of the same size and presents one software frame. The
// three start in turn in every round. Goals: the first frame within 1.5
// times the lean window's time with empty settings and 1.7 times with the
// full history; the history menu filled within 30 ms of the first frame;
// idle resident memory at most 16 MiB empty and 20 MiB with the history.
//
//   build/bench/first_frame [ROUNDS]
//
// PELKO_BENCH_PROGRAM=path times another build of the program instead.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ProgramBench.h"
#include "desktop/XClient.h"

using namespace bench;

namespace {

struct Start {
	double	frame = -1;		// spawn to the first frame, ms
	double	idle = -1;		// spawn to the end of its own work, ms
	double	residentMiB = -1;	// when idle
	ResidentParts parts;		// of that
	int		width = 0;
	int		height = 0;
};


Start
measure(pelko_test::XClient& x, const std::vector<std::string>& argv,
	const std::vector<std::string>& environment)
{
	const Started started = start_until_idle(x, argv, environment);
	Start start;
	if (started.pid < 0)
		return start;
	start.frame = started.frame;
	start.idle = started.idle;
	start.residentMiB = resident_kib(started.pid) / 1024.0;
	start.parts = resident_parts(started.pid);
	int left = 0, top = 0;
	x.Geometry(drawn_window(x), &left, &top, &start.width, &start.height);
	kill_and_reap(started.pid);
	return start;
}


// A settings folder as the first start finds it.
void
empty(const fs::path& config)
{
	fs::remove_all(config);
	fs::create_directories(config);
}


struct Figures {
	std::vector<double>	lean, empty, full;
	std::vector<double>	emptyRatio, fullRatio, filled;
	std::vector<double>	leanMiB, emptyMiB, fullMiB;
	std::vector<ResidentParts> leanParts, emptyParts, fullParts;
};


// The median of each part of the resident memory over the rounds.
ResidentParts
median_parts(const std::vector<ResidentParts>& rounds)
{
	std::vector<double> anonymous, file, shared;
	for (const ResidentParts& parts : rounds) {
		anonymous.push_back(parts.anonymousMiB);
		file.push_back(parts.fileMiB);
		shared.push_back(parts.sharedMiB);
	}
	ResidentParts parts;
	parts.anonymousMiB = median(anonymous);
	parts.fileMiB = median(file);
	parts.sharedMiB = median(shared);
	return parts;
}


void
print_parts(const char* name, const ResidentParts& parts)
{
	printf("  %-13s %5.1f MiB anonymous, %5.1f MiB of mapped files, %4.1f "
		"MiB shared\n", name, parts.anonymousMiB, parts.fileMiB,
		parts.sharedMiB);
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = rounds_asked(argc, argv, 11);
	ProgramBench bench;
	pelko_test::XClient& x = bench.X();
	const fs::path emptyConfig = bench.Root() / "empty";
	const fs::path fullConfig = bench.FullHistory("full");
	const std::vector<std::string> emptyEnvironment
		= environment_with_config(emptyConfig);
	const std::vector<std::string> fullEnvironment
		= environment_with_config(fullConfig);
	const std::vector<std::string> program = { program_path() };

	// A first start not counted: it fills the caches every later round
	// finds filled, and gives the main window's size to the lean one.
	empty(emptyConfig);
	const Start first = measure(x, program, emptyEnvironment);
	if (first.frame < 0)
		die("the program showed no frame");
	const std::vector<std::string> lean = { bench_program_path("lean_window"),
		std::to_string(first.width), std::to_string(first.height) };
	printf("main window %d x %d\n", first.width, first.height);

	Figures figures;
	for (int i = 0; i < rounds; i++) {
		const Start leanStart = measure(x, lean, emptyEnvironment);
		empty(emptyConfig);
		const Start emptyStart = measure(x, program, emptyEnvironment);
		const Start fullStart = measure(x, program, fullEnvironment);
		if (leanStart.frame < 0 || emptyStart.frame < 0
			|| fullStart.frame < 0) {
			bench.Fail("round " + std::to_string(i + 1) + " showed no frame");
		}
		figures.lean.push_back(leanStart.frame);
		figures.empty.push_back(emptyStart.frame);
		figures.full.push_back(fullStart.frame);
		figures.emptyRatio.push_back(emptyStart.frame / leanStart.frame);
		figures.fullRatio.push_back(fullStart.frame / leanStart.frame);
		figures.filled.push_back(fullStart.idle - fullStart.frame);
		figures.leanMiB.push_back(leanStart.residentMiB);
		figures.emptyMiB.push_back(emptyStart.residentMiB);
		figures.fullMiB.push_back(fullStart.residentMiB);
		figures.leanParts.push_back(leanStart.parts);
		figures.emptyParts.push_back(emptyStart.parts);
		figures.fullParts.push_back(fullStart.parts);
		printf("round %2d: lean %.1f ms; empty %.1f ms (%.2f x); full %.1f ms "
			"(%.2f x), history filled %.1f ms after; idle %.1f / %.1f / "
			"%.1f MiB\n", i + 1, leanStart.frame, emptyStart.frame,
			figures.emptyRatio.back(), fullStart.frame,
			figures.fullRatio.back(), figures.filled.back(),
			leanStart.residentMiB, emptyStart.residentMiB,
			fullStart.residentMiB);
	}

	printf("median start to first frame: lean window %.1f ms, program "
		"%.1f ms empty, %.1f ms with the full history\n",
		median(figures.lean), median(figures.empty), median(figures.full));
	printf("median ratio to the lean window: %.2f empty (goal: at most "
		"1.5), %.2f full history (goal: at most 1.7)\n",
		median(figures.emptyRatio), median(figures.fullRatio));
	printf("median history menu filled after the first frame: %.1f ms "
		"(goal: at most 30 ms)\n", median(figures.filled));
	printf("median idle resident memory: lean window %.1f MiB, program "
		"%.1f MiB empty (goal: at most 16), %.1f MiB full history (goal: "
		"at most 20)\n", median(figures.leanMiB), median(figures.emptyMiB),
		median(figures.fullMiB));
	printf("median idle resident memory by kind:\n");
	print_parts("lean window", median_parts(figures.leanParts));
	print_parts("empty", median_parts(figures.emptyParts));
	print_parts("full history", median_parts(figures.fullParts));
	return 0;
}
