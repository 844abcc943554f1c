// Time from the start of a process to the first frame of its window on the
// screen, on the desktop display under a private Xvfb: the wait a user has
// between launching the program and seeing it. Target: under 150 ms.
//
//   first_frame [RUNS]
//
// Each run starts this program again as a child, which opens the desktop
// display, shows a window of the kit's controls (Japanese and English
// labels) and reports the moment its first frame is on the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Button.h>
#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>
#include <Window.h>

#include "DesktopDisplay.h"
#include "SdlDisplay.h"
#include "desktop/XvfbServer.h"

extern char** environ;

namespace {

const char* const kChildFlag = "--child";
constexpr bigtime_t kFrameTimeout = 30000000;


int64_t
now_ns()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(
		std::chrono::steady_clock::now().time_since_epoch()).count();
}


// A label drawn in the panel's grey.
class LabelView : public BView {
public:
	LabelView(BRect frame, const char* text)
		:
		BView(frame, "label", B_FOLLOW_NONE, B_WILL_DRAW),
		fText(text)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	void Draw(BRect) override
	{
		SetHighColor(0, 0, 0);
		DrawString(fText, BPoint(4, Bounds().Height() - 6));
	}

private:
	const char*	fText;
};


// The child: prints "main NS" when it starts and "frame NS" once its
// window's first frame is on the screen.
int
run_child()
{
	std::printf("main %lld\n", (long long)now_ns());
	BString reason;
	if (BPrivate::InstallDesktopDisplay(&reason) != B_OK) {
		std::fprintf(stderr, "first_frame: %s\n", reason.String());
		return 1;
	}
	BWindow* window = new BWindow(BRect(100, 100, 459, 259),
		"みっぷるとんぺるこぉ", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	panel->AddChild(new LabelView(BRect(10, 10, 349, 39),
		"画像ファイルをまとめる / Pack image files"));
	panel->AddChild(new BButton(BRect(130, 120, 239, 149), "cancel",
		"キャンセル", new BMessage('cncl')));
	BButton* go = new BButton(BRect(250, 120, 349, 149), "go", "Go",
		new BMessage('go'));
	panel->AddChild(go);
	window->SetDefaultButton(go);
	window->Show();

	BPrivate::SdlDisplay* display = BPrivate::SdlDisplay::Get();
	if (!display->Probe().WaitForFrames(window->_Surface(), 1, kFrameTimeout)) {
		std::fprintf(stderr, "first_frame: no frame on the screen\n");
		return 1;
	}
	std::printf("frame %lld\n", (long long)now_ns());
	std::fflush(stdout);
	window->Lock();
	window->Quit();
	return 0;
}


struct Run {
	double	total = 0;		// spawn to frame, ms
	double	start = 0;		// spawn to main, ms
};


bool
measure(const char* self, Run* run)
{
	int out[2];
	if (pipe(out) != 0)
		return false;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], 1);
	posix_spawn_file_actions_addclose(&actions, out[0]);
	char* argv[] = { const_cast<char*>(self), const_cast<char*>(kChildFlag),
		nullptr };
	pid_t pid = -1;
	const int64_t spawned = now_ns();
	const int result = posix_spawn(&pid, self, &actions, nullptr, argv,
		environ);
	posix_spawn_file_actions_destroy(&actions);
	close(out[1]);
	if (result != 0) {
		close(out[0]);
		return false;
	}
	std::string output;
	char buffer[256];
	ssize_t got;
	while ((got = read(out[0], buffer, sizeof(buffer))) > 0)
		output.append(buffer, size_t(got));
	close(out[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	long long mainAt = 0;
	long long frameAt = 0;
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
		|| std::sscanf(output.c_str(), "main %lld\nframe %lld", &mainAt,
			&frameAt) != 2) {
		return false;
	}
	run->total = double(frameAt - spawned) / 1e6;
	run->start = double(mainAt - spawned) / 1e6;
	return true;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0)
		return run_child();

	const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
	pelko_test::XvfbServer server;
	std::string reason;
	if (!server.Start(1024, 768, &reason)) {
		std::fprintf(stderr, "first_frame: %s\n", reason.c_str());
		return 1;
	}
	server.Export();

	char self[4096];
	const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		return 1;
	self[length] = '\0';

	std::vector<double> totals;
	for (int i = 0; i < runs; i++) {
		Run run;
		if (!measure(self, &run)) {
			std::fprintf(stderr, "first_frame: run %d failed\n", i + 1);
			return 1;
		}
		totals.push_back(run.total);
		std::printf("run %2d: %7.1f ms to the first frame (%.1f ms to main)\n",
			i + 1, run.total, run.start);
	}
	std::sort(totals.begin(), totals.end());
	std::printf("first frame under Xvfb: median %.1f ms, best %.1f ms, "
		"worst %.1f ms over %d runs (target: under 150 ms)\n",
		totals[totals.size() / 2], totals.front(), totals.back(), runs);
	return 0;
}
