// The install as a user or a packager makes it: into a staged folder
// (DESTDIR), every file in its place, the menu entry valid, the file type
// recognised by the desktop's own lookup, the program started through the
// installed launcher from another folder, and the uninstall leaving
// nothing behind.
#include "common/TestSupport.h"
#include "desktop/XvfbServer.h"
#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace pelko_test;

namespace {

namespace fs = std::filesystem;

const std::string kBuild = PELKO_BINARY_DIR;
const std::string kSource = PELKO_SOURCE_DIR;
const int kIconSides[] = { 16, 22, 24, 32, 48, 64, 128, 256 };
// The test's install writes a manifest of its own (the default
// component's), so that it never takes the place of a user's.
const std::string kManifest = kBuild + "/install_manifest_Unspecified.txt";


// Every file below folder, links included, by path.
std::set<std::string>
files_below(const std::string& folder)
{
	std::set<std::string> files;
	for (const auto& entry : fs::recursive_directory_iterator(folder)) {
		if (!entry.is_directory() || entry.is_symlink())
			files.insert(entry.path().string());
	}
	return files;
}


std::set<std::string>
manifest_files(const std::string& path)
{
	std::set<std::string> files;
	std::istringstream in(ReadFile(path));
	for (std::string line; std::getline(in, line);) {
		if (!line.empty())
			files.insert(line);
	}
	return files;
}


// The width and height of a PNG file, from its header.
bool
png_size(const std::string& data, uint32_t* width, uint32_t* height)
{
	if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0
		|| data.compare(12, 4, "IHDR") != 0) {
		return false;
	}
	auto word = [&](size_t at) {
		return uint32_t(uint8_t(data[at])) << 24
			| uint32_t(uint8_t(data[at + 1])) << 16
			| uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
	};
	*width = word(16);
	*height = word(20);
	return true;
}


bool
is_executable(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& (info.st_mode & 0111) == 0111;
}


// Waits for a top-level window titled title to be shown on the server,
// from the events the server sends: no polling.
class TitleWatcher {
public:
	TitleWatcher()
		:
		fDisplay(XOpenDisplay(nullptr))
	{
		if (fDisplay != nullptr) {
			XSelectInput(fDisplay, DefaultRootWindow(fDisplay),
				SubstructureNotifyMask);
			XSync(fDisplay, False);
		}
	}

	~TitleWatcher()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	bool IsOpen() const { return fDisplay != nullptr; }

	// The window, or 0 when none came within the time; titles seen meanwhile
	// go to seen.
	Window WaitFor(const std::string& title, int timeoutMs,
		std::set<std::string>* seen)
	{
		const auto deadline = std::chrono::steady_clock::now()
			+ std::chrono::milliseconds(timeoutMs);
		while (true) {
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				Window window = _Handle(event);
				if (window != 0) {
					const std::string shown = _Title(window);
					seen->insert(shown);
					if (shown == title && _IsMapped(window))
						return window;
				}
			}
			const auto left = std::chrono::duration_cast<
				std::chrono::milliseconds>(deadline
					- std::chrono::steady_clock::now()).count();
			if (left <= 0)
				return 0;
			pollfd fd = { ConnectionNumber(fDisplay), POLLIN, 0 };
			poll(&fd, 1, int(left));
		}
	}

	// Asks the window to close, as a window manager's close box does.
	void Close(Window window)
	{
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS",
			False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(XInternAtom(fDisplay,
			"WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(fDisplay, window, False, NoEventMask, &event);
		XFlush(fDisplay);
	}

private:
	// The window an event concerns whose title may now be known.
	Window _Handle(const XEvent& event)
	{
		switch (event.type) {
			case CreateNotify:
				XSelectInput(fDisplay, event.xcreatewindow.window,
					PropertyChangeMask | StructureNotifyMask);
				return event.xcreatewindow.window;
			case MapNotify:
				return event.xmap.window;
			case PropertyNotify:
				return event.xproperty.window;
		}
		return 0;
	}

	std::string _Title(Window window)
	{
		Atom type;
		int format;
		unsigned long count;
		unsigned long after;
		unsigned char* data = nullptr;
		std::string title;
		if (XGetWindowProperty(fDisplay, window,
				XInternAtom(fDisplay, "_NET_WM_NAME", False), 0, 1024, False,
				XInternAtom(fDisplay, "UTF8_STRING", False), &type, &format,
				&count, &after, &data) == Success && data != nullptr) {
			title.assign(reinterpret_cast<char*>(data), count);
		}
		if (data != nullptr)
			XFree(data);
		return title;
	}

	bool _IsMapped(Window window)
	{
		XWindowAttributes attributes;
		return XGetWindowAttributes(fDisplay, window, &attributes) != 0
			&& attributes.map_state == IsViewable;
	}

	Display*	fDisplay;
};


class InstallTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fDest = fDir.Join("stage");
		fPrefix = fDir.Join("prefix");
		fRoot = fDest + fPrefix;
	}

	ProgramOutcome Run(const std::string& program,
		const std::vector<std::string>& arguments,
		const std::map<std::string, std::string>& environment = {},
		const std::string& folder = "")
	{
		ProgramLaunch launch;
		launch.program = program;
		launch.arguments = arguments;
		launch.environment = environment;
		launch.folder = folder;
		launch.outputFolder = fDir.Path();
		return RunProgram(launch);
	}

	ProgramOutcome Install()
	{
		return Run("cmake", {"-DCMAKE_INSTALL_PREFIX=" + fPrefix,
			"-DCMAKE_INSTALL_COMPONENT=Unspecified", "-P",
			kBuild + "/cmake_install.cmake"}, {{"DESTDIR", fDest}});
	}

	ProgramOutcome Uninstall()
	{
		return Run("cmake", {"-DMANIFEST=" + kManifest, "-P",
			kSource + "/packaging/Uninstall.cmake"}, {{"DESTDIR", fDest}});
	}

	std::string Installed(const std::string& relative) const
	{
		return fRoot + "/" + relative;
	}

	// What the install must have put in place, below the prefix.
	std::set<std::string> Expected() const
	{
		std::set<std::string> files = {
			"lib/mippleton-pelko/CPelko",
			"lib/mippleton-pelko/CPelko_Eng.llm",
			"lib/mippleton-pelko/CPelko.htm",
			"bin/mippleton-pelko",
			"bin/rsrc",
			"share/applications/mippleton-pelko.desktop",
			"share/mime/packages/mippleton-pelko.xml",
			"share/man/man1/mippleton-pelko.1",
			"share/man/man1/rsrc.1",
		};
		for (int side : kIconSides) {
			files.insert("share/icons/hicolor/" + std::to_string(side) + "x"
				+ std::to_string(side) + "/apps/mippleton-pelko.png");
		}
		std::set<std::string> paths;
		for (const std::string& file : files)
			paths.insert(Installed(file));
		return paths;
	}

	// Each with the install in place.
	void CheckFiles();
	void CheckFileType();
	void CheckLauncher();

	ScopedTempDir	fDir;
	std::string		fDest;
	std::string		fPrefix;
	std::string		fRoot;
};

}	// namespace


void
InstallTest::CheckFiles()
{
	// Exactly the listed files, each in the manifest, and nothing else (no
	// database built inside a staged install).
	EXPECT_EQ(files_below(fDest), Expected());
	std::set<std::string> listed;
	for (const std::string& file : Expected())
		listed.insert(file.substr(fDest.size()));
	EXPECT_EQ(manifest_files(kManifest), listed);

	// The program with its resources as the build made it, by the path the
	// launcher names.
	EXPECT_TRUE(ReadFile(Installed("lib/mippleton-pelko/CPelko"))
		== ReadFile(kBuild + "/CPelko"));
	EXPECT_EQ(ReadFile(Installed("lib/mippleton-pelko/CPelko_Eng.llm")),
		ReadFile(kBuild + "/CPelko_Eng.llm"));
	EXPECT_EQ(ReadFile(Installed("lib/mippleton-pelko/CPelko.htm")),
		ReadFile(kBuild + "/CPelko.htm"));
	for (const char* program : {"lib/mippleton-pelko/CPelko",
			"bin/mippleton-pelko", "bin/rsrc"}) {
		EXPECT_TRUE(is_executable(Installed(program))) << program;
	}
	EXPECT_NE(ReadFile(Installed("bin/mippleton-pelko")).find(
		"exec '" + fPrefix + "/lib/mippleton-pelko/CPelko' \"$@\""),
		std::string::npos);

	// The manual page names the program's folder of this prefix.
	const std::string manual = ReadFile(Installed(
		"share/man/man1/mippleton-pelko.1"));
	EXPECT_NE(manual.find("\n.I " + fPrefix + "/lib/mippleton-pelko/\n"),
		std::string::npos) << manual;
	EXPECT_EQ(manual.find('@'), std::string::npos) << manual;

	for (int side : kIconSides) {
		SCOPED_TRACE(side);
		uint32_t width = 0;
		uint32_t height = 0;
		EXPECT_TRUE(png_size(ReadFile(Installed("share/icons/hicolor/"
			+ std::to_string(side) + "x" + std::to_string(side)
			+ "/apps/mippleton-pelko.png")), &width, &height));
		EXPECT_EQ(width, uint32_t(side));
		EXPECT_EQ(height, uint32_t(side));
	}

	const ProgramOutcome valid = Run("desktop-file-validate",
		{Installed("share/applications/mippleton-pelko.desktop")});
	EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
	EXPECT_EQ(valid.out + valid.err, "");

}


void
InstallTest::CheckFileType()
{	// The installed type, in a data folder of its own, as the desktop's
	// database builder makes it.
	const std::string data = fDir.Join("data");
	fs::create_directories(data + "/mime/packages");
	fs::copy_file(Installed("share/mime/packages/mippleton-pelko.xml"),
		data + "/mime/packages/mippleton-pelko.xml");
	ASSERT_EQ(Run("update-mime-database", {data + "/mime"}).status, 0);

	// A file written as Go writes it (rsrc pack is Go's writer), its type
	// attribute lost as on a USB stick, and no telling extension.
	const std::string copied = fDir.Join("pictures");
	const std::string picture = fDir.Join("picture.png");
	WriteFile(picture, "\x89PNG\r\n\x1a\nnot really a picture");
	ASSERT_EQ(Run(Installed("bin/rsrc"), {"pack", copied, picture}).status, 0);
	removexattr(copied.c_str(), "user.mime_type");
	char type[256];
	ASSERT_LT(getxattr(copied.c_str(), "user.mime_type", type, sizeof(type)),
		0);

	const std::string lookalike = fDir.Join("lookalike");
	WriteFile(lookalike, std::string("RS\0\0not resources", 18));
	const std::string named = fDir.Join("named.rsrc");
	WriteFile(named, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));

	struct Case {
		std::string	path;
		bool		resources;
	};
	const Case cases[] = { {copied, true}, {named, true}, {lookalike, false} };
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		const ProgramOutcome query = Run("xdg-mime", {"query", "filetype",
			c.path}, {{"XDG_DATA_HOME", data}, {"XDG_DATA_DIRS", data},
			{"XDG_CURRENT_DESKTOP", "GNOME"}, {"GIO_USE_VFS", "local"}});
		ASSERT_EQ(query.status, 0) << query.err;
		EXPECT_EQ(query.out == "application/x-be-resource\n", c.resources)
			<< query.out;
	}
}


void
InstallTest::CheckLauncher()
{
	// The launcher names the prefix; a staged install is reached there.
	fs::create_symlink(fRoot, fPrefix);

	XvfbServer server;
	std::string reason;
	ASSERT_TRUE(server.Start(1024, 768, &reason)) << reason;
	server.Export();
	TitleWatcher watcher;
	ASSERT_TRUE(watcher.IsOpen());

	const std::string elsewhere = fDir.Join("elsewhere");
	const std::string home = fDir.Join("home");
	fs::create_directories(elsewhere);
	fs::create_directories(home);
	ProgramLaunch launch;
	launch.program = Installed("bin/mippleton-pelko");
	launch.folder = elsewhere;
	launch.outputFolder = fDir.Path();
	launch.environment = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"},
		{"PATH", "/usr/bin:/bin"}};
	const pid_t pid = StartProgram(launch);
	ASSERT_GT(pid, 0);

	// The English title: the catalog beside the program was found.
	std::set<std::string> seen;
	const Window window = watcher.WaitFor("Mippleton Pelko", 60000, &seen);
	if (window == 0)
		kill(pid, SIGTERM);
	EXPECT_NE(window, 0u) << "titles seen: " << ::testing::PrintToString(seen);
	if (window != 0)
		watcher.Close(window);
	const ProgramOutcome outcome = WaitProgram(pid, launch);
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	fs::remove(fPrefix);
}


// One install for it all: the install writes one manifest for the build.
TEST_F(InstallTest, InstallsWhatTheDesktopNeedsAndUninstallsItAll)
{
	const ProgramOutcome installed = Install();
	ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
	{
		SCOPED_TRACE("the installed files");
		CheckFiles();
	}
	{
		SCOPED_TRACE("the file type");
		CheckFileType();
	}
	{
		SCOPED_TRACE("the launcher");
		CheckLauncher();
	}

	const ProgramOutcome removed = Uninstall();
	ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
	EXPECT_EQ(files_below(fDest), std::set<std::string>{});
	EXPECT_FALSE(fs::exists(Installed("lib/mippleton-pelko")));
}
