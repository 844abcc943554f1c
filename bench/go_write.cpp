// Go's writer (the one class behind the Go command) on many sources and on
// one large source, beside `cat` of the same files into one file. The two
// take rounds in turn, and the median of the ratios is the figure: a busy
// machine makes single runs swing widely.
//
//   build/bench/go_write [COUNT [SIZE [ROUNDS [FOLDER]]]]
//
// Defaults: 10000 files of 100 KiB, 5 rounds, a scratch folder under /tmp
// (removed afterwards); then one source of 1 GiB. Goals: a ratio of 1.0 or
// better (at least cat's throughput) and peak memory under 64 MiB.

#include "project/TRsrcPacker.h"

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace bench;

namespace {

const size_t kOneGiB = size_t(1) << 30;


// Each run starts without cat's output of the run before, as Go's does.
double
time_cat_afresh(const std::vector<std::string>& inputs,
	const std::string& output, bool synced = false)
{
	double elapsed = time_cat(inputs, output, synced);
	unlink(output.c_str());
	return elapsed;
}


double
time_pack(const std::vector<std::string>& inputs, const std::string& output)
{
	Clock::time_point start = Clock::now();
	TRsrcPacker packer;
	for (size_t i = 0; i < inputs.size(); i++) {
		std::string name = std::to_string(i);
		packer.AddSource(inputs[i].c_str(), int32(i), name.c_str());
	}
	status_t status = packer.Pack(output.c_str());
	double elapsed = seconds_since(start);
	if (status != B_OK)
		die("cannot pack " + std::string(packer.FailedPath()));
	unlink(output.c_str());
	return elapsed;
}


void
compare(const std::string& folder, const std::vector<std::string>& inputs,
	double megabytes, int rounds)
{
	const std::string catOut = folder + "/cat.out";
	const std::string packOut = folder + "/packed.rsrc";
	// Once untimed, so that every timed run finds the inputs cached alike.
	time_cat_afresh(inputs, catOut);
	std::vector<double> ratios;
	std::vector<double> syncedRatios;
	std::vector<double> cats;
	std::vector<double> syncedCats;
	std::vector<double> packs;
	for (int round = 0; round < rounds; round++) {
		double cat = time_cat_afresh(inputs, catOut);
		double syncedCat = time_cat_afresh(inputs, catOut, true);
		double pack = time_pack(inputs, packOut);
		cats.push_back(cat);
		syncedCats.push_back(syncedCat);
		packs.push_back(pack);
		// Above 1: faster than cat.
		ratios.push_back(cat / pack);
		syncedRatios.push_back(syncedCat / pack);
		printf("  round %d: cat %6.3f s, cat and sync %6.3f s, Go %6.3f s\n",
			round + 1, cat, syncedCat, pack);
	}
	printf("  median: cat %.1f MiB/s, cat and sync %.1f MiB/s, Go %.1f MiB/s\n",
		megabytes / median(cats), megabytes / median(syncedCats),
		megabytes / median(packs));
	printf("  median ratio to cat %.2f (goal >= 1.0), to cat and sync %.2f\n",
		median(ratios), median(syncedRatios));
}


}	// namespace


int
main(int argc, char** argv)
{
	size_t count = argc > 1 ? strtoul(argv[1], nullptr, 10) : 10000;
	size_t size = argc > 2 ? strtoul(argv[2], nullptr, 10) : 100 * 1024;
	int rounds = argc > 3 ? atoi(argv[3]) : 5;
	std::string base = argc > 4 ? argv[4] : "/tmp";
	if (count == 0 || rounds < 1)
		die("usage: go_write [COUNT [SIZE [ROUNDS [FOLDER]]]]");

	std::string folder = make_scratch_folder(base, "pelko-go-bench-");

	{
		const double megabytes = double(count) * double(size) / (1024 * 1024);
		printf("%zu files of %zu bytes (%.0f MiB), %d rounds in turn:\n",
			count, size, megabytes, rounds);
		std::vector<std::string> inputs = make_inputs(folder, count, size);
		compare(folder, inputs, megabytes, rounds);
		printf("  peak memory so far: %ld MiB (goal < 64 MiB)\n",
			peak_rss_kib() / 1024);
		remove_all(folder + "/", inputs);
		mkdir(folder.c_str(), 0700);
	}
	{
		printf("one source of 1 GiB, %d rounds in turn:\n", rounds);
		std::vector<std::string> inputs = make_inputs(folder, 1, kOneGiB);
		compare(folder, inputs, 1024, rounds);
		printf("  peak memory: %ld MiB (goal < 64 MiB)\n",
			peak_rss_kib() / 1024);
		remove_all(folder, inputs);
	}
	return 0;
}
