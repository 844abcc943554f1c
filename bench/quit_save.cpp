// The wait from Command+Q to the end of the program with everything saved,
// under a private Xvfb, with the fullest history (10 projects of 1,000
// sources) and a 1,000-item project on screen; against a small program
// that writes the same three files, of the same sizes, each replaced as
// safely (written beside, synced, renamed, the rename synced), timed from
// its start to its end. The two take turns in every round. Goal: at most
// 1.5 times the small program.
//
//   build/bench/quit_save [ROUNDS]
//
// PELKO_BENCH_PROGRAM=path times another build of the program instead.
#include <algorithm>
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

// The program, started and idle with its history read, given Command+Q.
double
quit_program(pelko_test::XClient& x,
	const std::vector<std::string>& environment,
	const fs::path& config)
{
	const Started started = start_until_idle(x, { program_path() },
		environment);
	return started.pid < 0 ? -1 : quit(x, started.pid, config);
}


// The small program's arguments: the files the program wrote, by name and
// size, into a folder of its own on the same file system.
std::vector<std::string>
peer_arguments(const fs::path& config, const fs::path& folder)
{
	std::vector<std::string> arguments = { folder.string() };
	for (const std::string& file : settings_files()) {
		arguments.push_back(file);
		arguments.push_back(std::to_string(
			fs::file_size(settings_folder(config) / file)));
	}
	return arguments;
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = rounds_asked(argc, argv, 11);
	ProgramBench bench;
	pelko_test::XClient& x = bench.X();
	const fs::path config = bench.FullHistory("config");
	const fs::path peerFolder = bench.Root() / "peer";
	fs::create_directories(peerFolder);
	const std::vector<std::string> environment
		= environment_with_config(config);

	// A first quit not counted: it writes every file, so that the small
	// program knows their sizes from the first round on.
	if (quit_program(x, environment, config) < 0) {
		bench.Fail("the program did not quit with its settings written");
	}
	printf("files:");
	for (const std::string& file : settings_files()) {
		printf(" %s %ju bytes", file.c_str(),
			uintmax_t(fs::file_size(settings_folder(config) / file)));
	}
	printf("\n");

	std::vector<double> programs, peers, ratios;
	for (int i = 0; i < rounds; i++) {
		const double program = quit_program(x, environment, config);
		if (program < 0) {
			bench.Fail("round " + std::to_string(i + 1) + ": the program did not "
				"quit with its settings written");
		}
		const double peer = 1000 * time_program(
			bench_program_path("quit_peer"),
			peer_arguments(config, peerFolder), "", "");
		programs.push_back(program);
		peers.push_back(peer);
		ratios.push_back(program / peer);
		printf("round %2d: program %.1f ms, small program %.1f ms (%.2f x)\n",
			i + 1, program, peer, ratios.back());
	}
	printf("median Command+Q to exit, everything saved: program %.1f ms, "
		"small program %.1f ms; median ratio %.2f (goal: at most 1.5)\n",
		median(programs), median(peers), median(ratios));
	return 0;
}
