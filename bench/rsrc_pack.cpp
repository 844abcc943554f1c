// rsrc pack, the command a script runs, beside `cat` of the same files into
// one file: both are programs started afresh each round, so the figure
// holds the start-up and the argument handling too. The two take rounds in
// turn and the median of the ratios is the figure.
//
//   build/bench/rsrc_pack [COUNT [SIZE [ROUNDS [FOLDER]]]]
//
// Defaults: 10000 files of 100 KiB, 5 rounds, a scratch folder under /tmp
// (removed afterwards). Goal: a ratio of 1.0 or better. Since pack makes
// its file durable before it replaces the old one, cat followed by a sync
// of its output is shown as well.

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <libgen.h>
#include <unistd.h>

using namespace bench;

namespace {

// The build's rsrc: the top of the build, above this program's folder.
std::string
rsrc_path()
{
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		die("cannot find this program's folder");
	self[length] = '\0';
	return std::string(dirname(dirname(self))) + "/rsrc";
}


// One run of cat (its output into output, synced when asked) or of rsrc
// (which writes output itself); each run starts without the file of the
// run before.
double
time_run(const std::string& program,
	const std::vector<std::string>& arguments, const std::string& output,
	bool syncOutput)
{
	const double elapsed = time_program(program, arguments,
		program == "cat" ? output : "", syncOutput ? output : "");
	unlink(output.c_str());
	return elapsed;
}

}	// namespace


int
main(int argc, char** argv)
{
	const size_t count = argc > 1 ? strtoul(argv[1], nullptr, 10) : 10000;
	const size_t size = argc > 2 ? strtoul(argv[2], nullptr, 10) : 100 * 1024;
	const int rounds = argc > 3 ? atoi(argv[3]) : 5;
	const std::string base = argc > 4 ? argv[4] : "/tmp";
	if (count == 0 || rounds < 1)
		die("usage: rsrc_pack [COUNT [SIZE [ROUNDS [FOLDER]]]]");
	const std::string rsrc = rsrc_path();
	if (access(rsrc.c_str(), X_OK) != 0)
		die("no " + rsrc + ": build it first");

	const std::string folder = make_scratch_folder(base, "pelko-pack-bench-");
	const double megabytes = double(count) * double(size) / (1024 * 1024);
	printf("rsrc pack of %zu files of %zu bytes (%.0f MiB), %d rounds in "
		"turn:\n", count, size, megabytes, rounds);
	const std::vector<std::string> inputs = make_inputs(folder, count,
		size, ".png");
	const std::string catOut = folder + "/cat.out";
	const std::string packOut = folder + "/packed.rsrc";
	std::vector<std::string> packArguments = { "pack", packOut };
	packArguments.insert(packArguments.end(), inputs.begin(), inputs.end());

	// Once untimed, so that every timed run finds the inputs cached alike.
	time_run("cat", inputs, catOut, false);
	std::vector<double> cats, syncedCats, packs, ratios, syncedRatios;
	for (int round = 0; round < rounds; round++) {
		const double cat = time_run("cat", inputs, catOut, false);
		const double syncedCat = time_run("cat", inputs, catOut, true);
		const double pack = time_run(rsrc, packArguments, packOut, false);
		cats.push_back(cat);
		syncedCats.push_back(syncedCat);
		packs.push_back(pack);
		// Above 1: faster than cat.
		ratios.push_back(cat / pack);
		syncedRatios.push_back(syncedCat / pack);
		printf("  round %d: cat %6.3f s, cat and sync %6.3f s, rsrc pack "
			"%6.3f s\n", round + 1, cat, syncedCat, pack);
	}
	printf("  median: cat %.1f MiB/s, cat and sync %.1f MiB/s, rsrc pack "
		"%.1f MiB/s\n", megabytes / median(cats),
		megabytes / median(syncedCats), megabytes / median(packs));
	printf("  median ratio to cat %.2f (goal >= 1.0), to cat and sync %.2f\n",
		median(ratios), median(syncedRatios));

	remove_all(folder, inputs);
	return 0;
}
