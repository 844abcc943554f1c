// The program on a Wayland desktop whose output asks for twice the
// pixels: Weston runs as a window of a private Xvfb with an output of
// scale 2, and the program connects to it with no X server in its
// environment. The display must take the output's scale as its own, and
// the main window then shows at it. The test looks at Weston's window on
// the X server for the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Rect.h>

#include "common/TestSupport.h"
#include "desktop/DesktopTestSupport.h"

using pelko_test::environment_with;
using pelko_test::ScopedTempDir;
using pelko_test::XClient;
using pelko_test::XvfbServer;

namespace {

constexpr int kScreenWidth = 1400;
constexpr int kScreenHeight = 1000;
// Weston's output in units; its window on the X server is twice that.
constexpr int kOutputWidth = 640;
constexpr int kOutputHeight = 440;
constexpr auto kTimeout = std::chrono::seconds(20);
const char kSocket[] = "pelko-wayland";


// Starts a program with its output in a file; it dies with the test.
pid_t
start(const std::string& path, const std::vector<std::string>& args,
	const std::vector<std::string>& environment, const std::string& log)
{
	std::vector<char*> argv = pelko_test::argument_vector(path, args);
	std::vector<char*> envp = pelko_test::environment_vector(environment);
	const pid_t parent = getpid();
	const pid_t pid = fork();
	if (pid == 0) {
		prctl(PR_SET_PDEATHSIG, SIGKILL);
		if (getppid() != parent)
			_exit(126);
		const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (out >= 0) {
			dup2(out, 1);
			dup2(out, 2);
		}
		execve(path.c_str(), argv.data(), envp.data());
		_exit(127);
	}
	return pid;
}


void
stop(pid_t pid)
{
	if (pid <= 0)
		return;
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
}


// Waits for a file to appear in a folder, by the folder's own events.
bool
wait_for_file(const std::string& folder, const std::string& name)
{
	const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
	if (watch < 0)
		return false;
	inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
	const auto deadline = std::chrono::steady_clock::now() + kTimeout;
	bool found = false;
	while (!(found = std::filesystem::exists(folder + "/" + name))) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			break;
		pollfd events = { watch, POLLIN, 0 };
		if (poll(&events, 1, int(left)) > 0) {
			char buffer[4096];
			while (read(watch, buffer, sizeof(buffer)) > 0) {
			}
		}
	}
	close(watch);
	return found;
}


class WaylandScaleTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWeston = pelko_test::FindProgram("weston");
		if (fWeston.empty())
			GTEST_SKIP() << "weston is not installed (Debian package weston)";
		std::string why;
		ASSERT_TRUE(fServer.Start(kScreenWidth, kScreenHeight, &why)) << why;
		fServer.Export();
		fX = std::make_unique<XClient>();
		ASSERT_TRUE(fX->IsOpen());
		std::filesystem::permissions(fRuntime.Path(),
			std::filesystem::perms::owner_all,
			std::filesystem::perm_options::replace);
	}

	void TearDown() override
	{
		stop(fProgram);
		stop(fCompositor);
	}

	// Weston on the X server, its output at that scale.
	void StartWeston(int scale)
	{
		fCompositor = start(fWeston, { "--backend=x11-backend.so",
				"--use-pixman", "--scale=" + std::to_string(scale),
				"--width=" + std::to_string(kOutputWidth),
				"--height=" + std::to_string(kOutputHeight),
				std::string("--socket=") + kSocket, "--no-config",
				"--idle-time=0" },
			environment_with({ "XDG_RUNTIME_DIR=" + fRuntime.Path() }),
			fRuntime.Join("weston.log"));
		ASSERT_GT(fCompositor, 0);
		ASSERT_TRUE(wait_for_file(fRuntime.Path(), kSocket))
			<< "Weston did not start: " << pelko_test::ReadFile(fRuntime.Join("weston.log"));
	}

	// The environment of a program on the Wayland desktop alone.
	std::vector<std::string> WaylandOnly(
		const std::vector<std::string>& more = {})
	{
		std::vector<std::string> changes = { "DISPLAY", "XAUTHORITY",
			"GDK_SCALE", "XDG_RUNTIME_DIR=" + fRuntime.Path(),
			std::string("WAYLAND_DISPLAY=") + kSocket,
			"XDG_CONFIG_HOME=" + fConfig.Path(), "HOME=" + fConfig.Path() };
		changes.insert(changes.end(), more.begin(), more.end());
		return environment_with(changes);
	}

	// What the display says of itself on the Wayland desktop. The probe
	// ends with the display still open (as the program does), holding what
	// the OpenGL driver allocated for the renderer it tried, in a driver
	// already unloaded: the leak checker of the sanitizer build is off for
	// this one program.
	std::string ProbeScale()
	{
		const char* asan = std::getenv("ASAN_OPTIONS");
		const pelko_test::ProgramResult probe = pelko_test::run_program(
			"display_probe", { "scale" },
			WaylandOnly({ std::string("ASAN_OPTIONS=")
				+ (asan != nullptr ? std::string(asan) + ":" : std::string())
				+ "detect_leaks=0" }));
		EXPECT_EQ(probe.status, 0) << probe.errors;
		return probe.output;
	}

	// The panel's grey on Weston's window, which the main window alone
	// brings in long runs: where it lies (invalid while there is none).
	BRect PanelBounds(const std::vector<uint32_t>& screen)
	{
		constexpr int kLongRun = 200;
		BRect bounds;
		for (int y = 0; y < kScreenHeight; y++) {
			int run = 0;
			for (int x = 0; x <= kScreenWidth; x++) {
				if (x < kScreenWidth && (screen[size_t(y) * kScreenWidth
						+ size_t(x)] & 0xffffff) == 0xd8d8d8) {
					run++;
					continue;
				}
				if (run >= kLongRun) {
					const BRect found(x - run, y, x - 1, y);
					bounds = bounds.IsValid() ? bounds | found : found;
				}
				run = 0;
			}
		}
		return bounds;
	}

	std::string					fWeston;
	XvfbServer					fServer;
	std::unique_ptr<XClient>	fX;
	ScopedTempDir				fRuntime;
	ScopedTempDir				fConfig;
	pid_t						fCompositor = -1;
	pid_t						fProgram = -1;
};

}	// namespace


TEST_F(WaylandScaleTest, TheOutputsScaleIsTheDisplaysAndTheWindowShowsAtIt)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(2));
	EXPECT_EQ(ProbeScale(), "opened wayland at scale 2\n");

	fProgram = start(std::string(PELKO_BINARY_DIR) + "/CPelko", {},
		WaylandOnly(), fRuntime.Join("program.log"));
	ASSERT_GT(fProgram, 0);
	// The main window, 501 units wide, on the screen at twice that.
	std::vector<uint32_t> screen;
	BRect panel;
	const auto deadline = std::chrono::steady_clock::now() + kTimeout;
	while (std::chrono::steady_clock::now() < deadline) {
		screen = fX->Grab(0, 0, kScreenWidth, kScreenHeight);
		panel = PanelBounds(screen);
		if (panel.IsValid() && panel.IntegerWidth() + 1 >= 2 * 501 - 4)
			break;
		// Another process's picture has no event to wait on here.
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_TRUE(panel.IsValid()) << pelko_test::ReadFile(fRuntime.Join("program.log"));
	EXPECT_NEAR(panel.IntegerWidth() + 1, 2 * 501, 4);
	EXPECT_GT(panel.IntegerHeight() + 1, 2 * 250);
	// Drawn at the output's pixels, not one pixel a unit blown up by the
	// compositor: sharp edges of text fall between any two pixels, not
	// only between pairs of them.
	int edges[2] = {};
	for (int y = int(panel.top); y <= int(panel.bottom); y++) {
		for (int x = int(panel.left); x < int(panel.right); x++) {
			const auto luminance = [&](int at) {
				const uint32_t rgb = screen[size_t(y) * kScreenWidth
					+ size_t(at)];
				return int((rgb >> 16) & 0xff) + int((rgb >> 8) & 0xff)
					+ int(rgb & 0xff);
			};
			if (std::abs(luminance(x) - luminance(x + 1)) > 3 * 128)
				edges[(x - int(panel.left)) % 2]++;
		}
	}
	EXPECT_GT(edges[0], 300);
	EXPECT_GT(edges[1], 300) << "every edge between pairs of pixels: blown up";
	const std::filesystem::path folder
		= std::filesystem::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
	std::filesystem::create_directories(folder);
	EXPECT_TRUE(XClient::SavePNG(fX->Grab(0, 0, 2 * kOutputWidth,
		2 * kOutputHeight), 2 * kOutputWidth, 2 * kOutputHeight,
		(folder / "wayland-main-scale2.png").string()));
}


TEST_F(WaylandScaleTest, AnOrdinaryOutputIsScaleOne)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(1));
	EXPECT_EQ(ProbeScale(), "opened wayland at scale 1\n");
}
