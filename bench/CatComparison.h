// A writer of one file from many, timed beside `cat FILES > out`: with an
// fsync of out after cat (the durability a writer gives that replaces its
// file only once the new one is on the disk) and without (cat leaves its
// data in the page cache). The three take rounds in turn; each run starts
// with a fresh output and after a `sync`, so that no run pays for the
// write-back of the one before. Busy machines make single runs swing
// widely: the figures are medians.
#ifndef CAT_COMPARISON_H
#define CAT_COMPARISON_H

#include "BenchSupport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// One run of the writer under test.
struct WriterRun {
	double	seconds = 0;
	long	peakKiB = 0;
	bool	succeeded = false;
};


// The peak memory of the children this process has waited for.
inline long
children_peak_kib()
{
	struct rusage usage;
	getrusage(RUSAGE_CHILDREN, &usage);
	return usage.ru_maxrss;
}


// What a round of the comparison found, the writer faster above 1.
struct CatComparison {
	double	ratioToSyncedCat = 0;
	double	ratioToCat = 0;
	long	peakKiB = 0;
};


// writer makes output from the inputs. It runs in a child process of its
// own, so that the peak memory measured is the writer's (or that of the
// program it runs) and not what the benchmark built before.
inline CatComparison
compare_with_cat(const char* name, const std::vector<std::string>& inputs,
	const std::string& folder, double mebibytes, int rounds,
	const std::function<bool(const std::string& output)>& writer)
{
	const std::string catOut = folder + "/cat.out";
	const std::string ourOut = folder + "/written.rsrc";
	auto runCat = [&](bool synced) {
		sync();
		const double seconds = time_cat(inputs, catOut, synced);
		unlink(catOut.c_str());
		return seconds;
	};
	auto runOurs = [&] {
		sync();
		WriterRun run = measure_in_child<WriterRun>([&] {
			WriterRun inChild;
			Clock::time_point start = Clock::now();
			inChild.succeeded = writer(ourOut);
			inChild.seconds = seconds_since(start);
			inChild.peakKiB = std::max(peak_rss_kib(), children_peak_kib());
			return inChild;
		});
		unlink(ourOut.c_str());
		if (!run.succeeded)
			die(std::string(name) + " failed");
		return run;
	};

	printf("  %d rounds in turn: cat, cat and fsync, %s; each run with a "
		"fresh output, after a sync\n", rounds, name);
	// Once untimed, so that every timed run finds the inputs cached alike.
	runCat(false);
	std::vector<double> cats, syncedCats, ours, ratios, syncedRatios;
	long peakKiB = 0;
	for (int round = 0; round < rounds; round++) {
		const double cat = runCat(false);
		const double syncedCat = runCat(true);
		const WriterRun run = runOurs();
		cats.push_back(cat);
		syncedCats.push_back(syncedCat);
		ours.push_back(run.seconds);
		ratios.push_back(cat / run.seconds);
		syncedRatios.push_back(syncedCat / run.seconds);
		peakKiB = std::max(peakKiB, run.peakKiB);
		printf("  round %d: cat %6.3f s, cat and fsync %6.3f s, %s %6.3f s\n",
			round + 1, cat, syncedCat, name, run.seconds);
	}
	CatComparison result;
	result.ratioToSyncedCat = median(syncedRatios);
	result.ratioToCat = median(ratios);
	result.peakKiB = peakKiB;
	printf("  median: cat %.0f MiB/s, cat and fsync %.0f MiB/s, %s %.0f "
		"MiB/s\n", mebibytes / median(cats), mebibytes / median(syncedCats),
		name, mebibytes / median(ours));
	printf("  median ratio to cat and fsync %.2f (goal >= 1.2, above 1 is "
		"faster), to plain cat %.2f\n", result.ratioToSyncedCat,
		result.ratioToCat);
	printf("  peak resident memory of %s: %.1f MiB (goal <= 16 MiB)\n", name,
		double(peakKiB) / 1024);
	return result;
}


// The two sets of files both writers are measured on: many small files,
// and a few large ones.
struct InputSet {
	size_t	count;
	size_t	size;
};

const InputSet kInputSets[] = {
	{ 10000, 100 * 1024 },
	{ 20, 50 * 1024 * 1024 },
};

}	// namespace bench

#endif	// CAT_COMPARISON_H
