// Files dropped on the main view's source list from another program, auto
// fill-in on, on the headless display: how long until the count label
// shows them all, for 10,000 and for 100,000 files. Goals: under 0.5 s and
// under 5 s, growing linearly.
//
//   build/bench/view_drop [COUNT...]

#include "ViewWin.h"
#include "common/headless/HeadlessDriver.h"
#include "mainwin/TCPelkoView.h"
#include "settings/CPelkoGlobals.h"

#include <Entry.h>
#include <ListView.h>
#include <OS.h>
#include <StringView.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using bench::ViewWin;

namespace {

// Makes count empty files, image0.png upwards, and gives back their refs in that order; a path
// that yields no ref ends the program.
std::vector<entry_ref>
make_files(const fs::path& folder, int count)
{
	fs::create_directories(folder);
	std::vector<entry_ref> refs;
	for (int i = 0; i < count; i++) {
		const std::string path = (folder / ("image" + std::to_string(i)
			+ ".png")).string();
		int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (fd >= 0)
			close(fd);
		entry_ref ref;
		if (get_ref_for_path(path.c_str(), &ref) != B_OK) {
			fprintf(stderr, "view_drop: cannot make %s\n", path.c_str());
			exit(1);
		}
		refs.push_back(ref);
	}
	return refs;
}


// Times one drop on a window of its own and gives the seconds. A wrong count or label ends the
// program, so a figure is only printed for a complete list.
double
drop(pelko_test::HeadlessDriver* display, const std::vector<entry_ref>& refs)
{
	// This state is global and outlives each window, so it is emptied before the next one is
	// built.
	gxExitState.fProjMsg.MakeEmpty();
	ViewWin* window = new ViewWin();
	window->Show();
	// Start-up work must be over before the clock starts, or it would count as part of the drop.
	display->WaitUntilIdle(window);
	window->Lock();
	BListView* list
		= dynamic_cast<BListView*>(window->fView->FindView("LViewSrc"));
	BPoint where = list->ConvertToScreen(BPoint(50, 20));
	window->Unlock();

	const bigtime_t start = system_time();
	display->DropFiles(where, refs);
	display->WaitUntilIdle(window);
	const bigtime_t elapsed = system_time() - start;

	window->Lock();
	const std::string label = dynamic_cast<BStringView*>(
		window->fView->FindView("StrViewSrc"))->Text();
	const int32 count = list->CountItems();
	// Quit needs the lock held and takes the views with the window, so the label and count are
	// copied out first.
	window->Quit();
	// For 10,000 refs the label must contain "(10000 files)", wording that depends on the English
	// catalog main loads.
	const std::string expected = "(" + std::to_string(refs.size())
		+ " files)";
	if (count != int32(refs.size()) || label.find(expected) == std::string::npos) {
		fprintf(stderr, "view_drop: the label shows \"%s\"\n", label.c_str());
		exit(1);
	}
	// system_time counts microseconds: 450,000 becomes 0.45.
	return double(elapsed) / 1e6;
}

}	// namespace


int
main(int argc, char** argv)
{
	pelko_test::HeadlessDriver* display = pelko_test::HeadlessDriver::Get();
	if (display == nullptr) {
		fprintf(stderr, "view_drop: needs the headless display\n");
		return 1;
	}
	// The English catalog the build writes beside the program.
	const fs::path buildDir = fs::absolute(argv[0]).parent_path()
		.parent_path();
	// Two parent steps lead from build/bench/view_drop to build, where the catalog is looked for.
	if (!gxLLM.Load((buildDir.string() + "/").c_str(), "CPelko_Eng.llm")) {
		fprintf(stderr, "view_drop: no catalog in %s\n",
			buildDir.string().c_str());
		return 1;
	}
	gxPref.fAutoFill = true;

	std::vector<int> counts;
	for (int i = 1; i < argc; i++)
		counts.push_back(atoi(argv[i]));
	if (counts.empty())
		counts = {10000, 100000};

	const fs::path root = fs::temp_directory_path()
		/ ("pelko-drop-bench-" + std::to_string(getpid()));
	for (int count : counts) {
		std::vector<entry_ref> refs = make_files(root / std::to_string(count),
			count);
		const double seconds = drop(display, refs);
		// Similar microseconds a file for both default counts mean linear growth; 0.45 s for
		// 10,000 files is 45 us each.
		printf("drop %6d files until the label shows them: %7.3f s, "
			"%5.2f us a file (goal %s)\n", count, seconds,
			seconds * 1e6 / count, count <= 10000 ? "< 0.5 s" : "< 5 s");
	}
	std::error_code error;
	// With an error code passed in, a failed removal neither throws nor changes the exit status.
	fs::remove_all(root, error);
	return 0;
}
