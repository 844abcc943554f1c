// The project history at its fullest in this program: 10 projects of
// 1,000 sources each. How long saving the history file, loading it back
// and generating the history menu take; the median of several runs each.
// Goal: each under 20 ms.
//
//   build/bench/history_file

#include "project/TMRUPP.h"

#include <Entry.h>
#include <Menu.h>
#include <MenuItem.h>

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using bench::Clock;

namespace {

const int kProjects = 10;
const int kSourcesPerProject = 1000;
const int kRuns = 15;


// An item archives the path its reference resolves to: the sources are
// real files, each project in a folder of its own.
TProjProf
make_project(const fs::path& root, int project)
{
	fs::path folder = root / ("project" + std::to_string(project));
	fs::create_directories(folder);
	TProjProf proj;
	for (int i = 0; i < kSourcesPerProject; i++) {
		const std::string path = (folder / ("image" + std::to_string(i)
			+ ".png")).string();
		std::ofstream(path) << "\x89PNG";
		entry_ref ref;
		if (get_ref_for_path(path.c_str(), &ref) != B_OK)
			bench::die("no reference to " + path);
		proj.fSItems.AddItem(new TCPelkoSItem(ref, 1000 + i,
			("image" + std::to_string(i)).c_str()));
	}
	proj.fDest = (folder / "out.rsrc").string().c_str();
	proj.fProjName = ("project " + std::to_string(project)).c_str();
	proj.fRsrcIDText = "2000";
	proj.fRsrcNameText = "image1000";
	proj.fSrcText = (folder / "image999.png").string().c_str();
	return proj;
}


template<typename Step>
double
median_ms(Step step)
{
	std::vector<double> times;
	for (int run = 0; run < kRuns; run++) {
		Clock::time_point start = Clock::now();
		step();
		times.push_back(bench::ms_since(start));
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

}	// namespace


int
main()
{
	fs::path root = fs::temp_directory_path()
		/ ("pelko-history-bench-" + std::to_string(getpid()));
	fs::create_directories(root);

	TMRUPP history;
	history.SetOptions(kProjects, NULL, NULL, new BMessage('cprj'));
	for (int p = 0; p < kProjects; p++)
		history.AddMRUPP(make_project(root, p));
	BEntry file((root / "CPelko_MRUProj.arc").string().c_str());

	bool ok = true;
	const double save = median_ms([&] { ok = history.Save(file) && ok; });
	TMRUPP loaded;
	loaded.SetOptions(kProjects, NULL, NULL, new BMessage('cprj'));
	const double load = median_ms([&] { ok = loaded.Load(file) && ok; });

	BMenu menu("history");
	menu.AddItem(new BSeparatorItem());
	menu.AddItem(new BMenuItem("delete", new BMessage('dlam')));
	loaded.SetTgtMenu(&menu);
	const double generate = median_ms([&] { loaded.GenerateMenu(); });

	std::error_code error;
	const uintmax_t size = fs::file_size(root / "CPelko_MRUProj.arc", error);
	fs::remove_all(root, error);
	if (!ok || loaded.CountMRUPPs() != kProjects
			|| menu.CountItems() != kProjects + 2) {
		fprintf(stderr, "history_file: the history did not come back whole\n");
		return 1;
	}
	printf("history of %d projects of %d sources, file of %ju bytes, "
		"median of %d runs:\n", kProjects, kSourcesPerProject, size, kRuns);
	printf("  save the file:     %7.2f ms (goal < 20 ms)\n", save);
	printf("  load the file:     %7.2f ms (goal < 20 ms)\n", load);
	printf("  generate the menu: %7.2f ms (goal < 20 ms)\n", generate);
	return 0;
}
