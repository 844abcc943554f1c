// How the main view answers the pointer while Go writes 2.2 GB (two
// sparse files of 1.1 GB, every byte written): a pointer move over the
// window, then the time until the window has handled it and drawn what it
// changed, on the headless display. Rounds taken in turn: the idle window,
// then the window during a Go; a sync before each. Goals during a Go: a
// median under 50 ms and a worst case under 100 ms.
//
//   build/bench/go_responsive [ROUNDS] [FOLDER]

#include "BenchSupport.h"
#include "common/headless/HeadlessDriver.h"

#include "ViewWin.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "mainwin/TCPelkoView.h"
#include "settings/CPelkoGlobals.h"

#include <Alert.h>
#include <Button.h>
#include <Entry.h>
#include <TextControl.h>
#include <TextView.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace bench;

namespace {

const off_t kSourceSize = off_t(1100) << 20;
const int kIdleSamples = 50;

// One pointer move, alternating between two points of the list, and the
// milliseconds until the window is idle again.
double
answer_move(pelko_test::HeadlessDriver* display, ViewWin* window, int i)
{
	const Clock::time_point start = Clock::now();
	display->MouseMove(BPoint(160 + (i % 2) * 40, 100));
	display->WaitUntilIdle(window);
	return ms_since(start);
}


bool
go_over(pelko_test::HeadlessDriver* display)
{
	return display->FindWindow("Title") != nullptr;
}


// Answers the alert the Go ended with.
void
close_alert(pelko_test::HeadlessDriver* display)
{
	BAlert* alert = dynamic_cast<BAlert*>(display->WaitForWindow("Title"));
	if (alert == nullptr)
		die("no alert after Go");
	display->WaitUntilIdle(alert);
	alert->Lock();
	BButton* ok = alert->ButtonAt(0);
	const BRect frame = ok->ConvertToScreen(ok->Bounds());
	const std::string text = alert->TextView()->Text();
	alert->Unlock();
	if (text.find(gxLLM.Msg(kMsgRsrcMade)) == std::string::npos)
		die("Go failed: " + text);
	display->Click(BPoint((frame.left + frame.right) / 2,
		(frame.top + frame.bottom) / 2));
}


// A field of the main view, by its view name.
BTextControl*
field(ViewWin* window, const char* name)
{
	return dynamic_cast<BTextControl*>(window->fView->FindView(name));
}

}	// namespace


int
main(int argc, char** argv)
{
	pelko_test::HeadlessDriver* display = pelko_test::HeadlessDriver::Get();
	if (display == nullptr)
		die("needs the headless display");
	const fs::path buildDir = fs::absolute(argv[0]).parent_path()
		.parent_path();
	if (!gxLLM.Load((buildDir.string() + "/").c_str(), "CPelko_Eng.llm"))
		die("no catalog in " + buildDir.string());
	const int rounds = argc > 1 ? atoi(argv[1]) : 3;
	const std::string base = argc > 2 ? argv[2]
		: fs::temp_directory_path().string();
	const std::string folder = make_scratch_folder(base, "pelko-responsive-");

	std::vector<std::string> sources;
	for (const char* name : {"first.png", "second.png"}) {
		const std::string path = folder + "/" + name;
		write_file(path, "");
		if (truncate(path.c_str(), kSourceSize) != 0)
			die("cannot size " + path);
		sources.push_back(path);
	}
	const std::string dest = folder + "/out.rsrc";

	gxExitState.fProjMsg.MakeEmpty();
	ViewWin* window = new ViewWin();
	window->Show();
	display->WaitUntilIdle(window);
	window->Lock();
	BTextControl* src = field(window, "TxtCtrlSrc");
	BTextControl* id = field(window, "TxtCtrlRsrcID");
	for (size_t i = 0; i < sources.size(); i++) {
		src->SetText(sources[i].c_str());
		id->SetText(std::to_string(i).c_str());
		window->fView->AddSrc();
	}
	field(window, "TxtCtrlDest")->SetText(dest.c_str());
	window->Unlock();

	std::vector<double> idleMedians;
	std::vector<double> goMedians;
	std::vector<double> during;
	double worst = 0;
	for (int round = 0; round < rounds; round++) {
		sync();
		std::vector<double> idle;
		for (int i = 0; i < kIdleSamples; i++)
			idle.push_back(answer_move(display, window, i));
		idleMedians.push_back(median(idle));

		unlink(dest.c_str());
		sync();
		std::vector<double> busy;
		const Clock::time_point start = Clock::now();
		window->PostMessage(CPELKO_GO, window->fView);
		for (int i = 0; !go_over(display); i++) {
			const double ms = answer_move(display, window, i);
			// The alert that ends Go holds the window until it is
			// answered: that move waited for the alert, not for Go.
			if (go_over(display))
				break;
			busy.push_back(ms);
			worst = std::max(worst, ms);
			// A pointer moved by a hand, about a hundred times a second.
			usleep(10000);
		}
		const double seconds = seconds_since(start);
		close_alert(display);
		display->WaitUntilIdle(window);
		goMedians.push_back(median(busy));
		during.insert(during.end(), busy.begin(), busy.end());
		printf("round %d: Go of %.1f GB in %.2f s, %zu pointer moves: "
			"median %.2f ms during Go, %.2f ms idle\n", round + 1,
			2.0 * kSourceSize / 1e9, seconds, busy.size(), median(busy),
			median(idle));
	}
	std::vector<double> ratios;
	for (size_t i = 0; i < goMedians.size(); i++)
		ratios.push_back(goMedians[i] / std::max(idleMedians[i], 1e-3));
	printf("pointer move answered during Go: median %.2f ms (goal < 50), "
		"worst %.2f ms (goal < 100); median ratio to the idle window %.2f\n",
		median(during), worst, median(ratios));

	window->Lock();
	window->Quit();
	std::error_code error;
	fs::remove_all(folder, error);
	return 0;
}
