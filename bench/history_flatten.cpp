// How long the project history takes to flatten and unflatten when it is
// full: 10 projects of 1,000 sources each, archived as the history file
// holds them (what 0, one "exPP" project archive per project, the oldest
// first). Prints the median of several runs and the flattened size.
// Goal: flattening and unflattening each under 20 ms.

#include "project/TProjProf.h"

#include <Message.h>

#include "HistoryProjects.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using bench::kHistoryProjects;
using bench::kSourcesPerProject;
using bench::make_project;

namespace {

const int kRuns = 15;


// The history's archive: the newest project is entry 0 and goes last.
void
archive_history(const std::vector<TProjProf>& history, BMessage* archive)
{
	BMessage scratch;
	for (int n = (int)history.size() - 1; n >= 0; n--) {
		scratch.MakeEmpty();
		history[n].Archive(&scratch);
		archive->AddMessage("exPP", &scratch);
	}
}


double
median_ms(const std::function<void()>& step)
{
	std::vector<double> times;
	for (int run = 0; run < kRuns; run++) {
		auto start = std::chrono::steady_clock::now();
		step();
		std::chrono::duration<double, std::milli> took
			= std::chrono::steady_clock::now() - start;
		times.push_back(took.count());
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

}	// namespace


int
main()
{
	std::string pattern = (fs::temp_directory_path() / "pelko-bench-XXXXXX")
		.string();
	if (mkdtemp(pattern.data()) == nullptr) {
		fprintf(stderr, "cannot create a temporary folder\n");
		return 1;
	}
	const fs::path root = pattern;

	std::vector<TProjProf> history;
	for (int p = 0; p < kHistoryProjects; p++)
		history.push_back(make_project(root, p));

	BMessage archive;
	const double archiveMs = median_ms([&] {
		archive.MakeEmpty();
		archive_history(history, &archive);
	});

	const ssize_t size = archive.FlattenedSize();
	std::vector<char> buffer(size);
	const double flattenMs = median_ms([&] {
		if (archive.Flatten(buffer.data(), archive.FlattenedSize()) != B_OK) {
			fprintf(stderr, "flattening failed\n");
			exit(1);
		}
	});

	const double unflattenMs = median_ms([&] {
		BMessage read;
		if (read.Unflatten(buffer.data(), size) != B_OK) {
			fprintf(stderr, "unflattening failed\n");
			exit(1);
		}
	});

	// What loading the history adds on top: every project read back into
	// a profile, each source's path turned into a reference.
	const double unarchiveMs = median_ms([&] {
		BMessage project;
		for (int32 k = 0; archive.FindMessage("exPP", k, &project) == B_OK;
				k++) {
			TProjProf prof;
			prof.Unarchive(project);
		}
	});

	printf("history of %d projects x %d sources, median of %d runs\n",
		kHistoryProjects, kSourcesPerProject, kRuns);
	printf("  flattened size   %zd bytes\n", size);
	printf("  flatten          %.2f ms (goal < 20: %s)\n", flattenMs,
		flattenMs < 20 ? "met" : "MISSED");
	printf("  unflatten        %.2f ms (goal < 20: %s)\n", unflattenMs,
		unflattenMs < 20 ? "met" : "MISSED");
	printf("  archive projects %.2f ms (for reference)\n", archiveMs);
	printf("  unarchive them   %.2f ms (for reference)\n", unarchiveMs);

	std::error_code error;
	fs::remove_all(root, error);
	return 0;
}
