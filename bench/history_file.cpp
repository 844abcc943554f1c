// The project history at its fullest in this program (HistoryProjects.h).
// How long saving the history file, loading it into a fresh history and
// generating the history menu take, each beside the least its disk work
// can cost: writing the same bytes to a new file,
// syncing and renaming it over the old one (the save), reading the file's
// bytes (the load). Every round takes all five steps in turn, so that a
// busy machine slows ours and the peers alike; the figures are medians.
// Goal: save, load and menu each at most 5 ms.
//
//   build/bench/history_file [ROUNDS]

#include "project/TMRUPP.h"

#include <Entry.h>
#include <Menu.h>
#include <MenuItem.h>

#include "BenchSupport.h"
#include "HistoryProjects.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace bench;

namespace {

const int kDefaultRounds = 21;
const double kGoalMs = 5;


std::string
read_all(const std::string& path)
{
	std::string bytes;
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	struct stat st;
	if (fd < 0 || fstat(fd, &st) != 0)
		die("cannot read " + path);
	bytes.resize(size_t(st.st_size));
	size_t done = 0;
	while (done < bytes.size()) {
		ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
		if (got <= 0)
			die("cannot read " + path);
		done += size_t(got);
	}
	close(fd);
	return bytes;
}


// The disk work of a safe replacement and nothing else: a new file beside
// the old one, its bytes, a sync, a rename over the old one.
void
replace_plainly(const std::string& path, const std::string& bytes)
{
	const std::string temporary = path + ".new";
	int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
		0644);
	if (fd < 0 || write(fd, bytes.data(), bytes.size())
			!= ssize_t(bytes.size()) || fsync(fd) != 0 || close(fd) != 0
			|| rename(temporary.c_str(), path.c_str()) != 0) {
		die("cannot write " + path);
	}
}


std::unique_ptr<TMRUPP>
make_history()
{
	auto history = std::make_unique<TMRUPP>();
	history->SetOptions(kHistoryProjects, NULL, NULL, new BMessage('cprj'));
	return history;
}


struct Figures {
	std::vector<double> save, plainWrite, load, plainRead, menu;
	std::vector<double> saveRatio, loadRatio;
};


void
print_figure(const char* what, const std::vector<double>& ours,
	const char* peer, const std::vector<double>& peers,
	const std::vector<double>& ratios)
{
	const double ms = median(ours);
	printf("  %-18s %7.2f ms (goal <= %.0f ms: %s)", what, ms, kGoalMs,
		ms <= kGoalMs ? "met" : "MISSED");
	if (!peers.empty()) {
		printf("; %s %.2f ms, median ratio %.2f", peer, median(peers),
			median(ratios));
	}
	printf("\n");
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = argc > 1 ? atoi(argv[1]) : kDefaultRounds;
	if (rounds < 1)
		die("the number of rounds must be at least 1");
	const fs::path root = make_scratch_folder(
		fs::temp_directory_path().string(), "pelko-history-bench-");

	std::unique_ptr<TMRUPP> history = make_history();
	for (int p = 0; p < kHistoryProjects; p++)
		history->AddMRUPP(make_project(root, p));
	const std::string path = (root / "CPelko_MRUProj.arc").string();
	const std::string plainPath = (root / "plain.arc").string();
	BEntry file(path.c_str());
	if (!history->Save(file))
		die("cannot save the history");
	const std::string bytes = read_all(path);

	BMenu menu("history");
	menu.AddItem(new BSeparatorItem());
	menu.AddItem(new BMenuItem("delete", new BMessage('dlam')));

	Figures figures;
	bool whole = true;
	for (int round = 0; round < rounds; round++) {
		Clock::time_point start = Clock::now();
		replace_plainly(plainPath, bytes);
		figures.plainWrite.push_back(ms_since(start));

		start = Clock::now();
		whole = history->Save(file) && whole;
		figures.save.push_back(ms_since(start));

		start = Clock::now();
		whole = read_all(plainPath).size() == bytes.size() && whole;
		figures.plainRead.push_back(ms_since(start));

		// Made and deleted outside the clock: the figure is the load alone.
		std::unique_ptr<TMRUPP> loaded = make_history();
		start = Clock::now();
		whole = loaded->Load(file) && whole;
		figures.load.push_back(ms_since(start));

		loaded->SetTgtMenu(&menu);
		start = Clock::now();
		loaded->GenerateMenu();
		figures.menu.push_back(ms_since(start));
		whole = loaded->CountMRUPPs() == kHistoryProjects
			&& menu.CountItems() == kHistoryProjects + 2 && whole;
		// The menu's items outlive the history; the next round's menu
		// replaces them, as the window's does when its history changes.

		figures.saveRatio.push_back(figures.save.back()
			/ figures.plainWrite.back());
		figures.loadRatio.push_back(figures.load.back()
			/ figures.plainRead.back());
	}

	std::error_code error;
	fs::remove_all(root, error);
	if (!whole)
		die("the history did not come back whole");
	printf("history of %d projects of %d sources, file of %zu bytes, "
		"median of %d rounds:\n", kHistoryProjects, kSourcesPerProject,
		bytes.size(), rounds);
	print_figure("save the file:", figures.save, "plain write, sync, rename",
		figures.plainWrite, figures.saveRatio);
	print_figure("load the file:", figures.load, "plain read",
		figures.plainRead, figures.loadRatio);
	print_figure("generate the menu:", figures.menu, "", {}, {});
	return 0;
}
