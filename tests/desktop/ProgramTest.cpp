// The program itself on a desktop, as a user drives it: drops, Go, the
// menus and the history, the densities, quit by signal, the language
// switch, help, the panels (ProgramTestSupport.h has the fixture).
#include "desktop/ProgramTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>


TEST_F(ProgramTest, DroppedImagesGoIntoAResourceFileAndComeBackAfterQuit)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());
	int width = 0, height = 0;
	x->Geometry(fMain, &fLeft, &fTop, &width, &height);
	EXPECT_EQ(fLeft, 5);
	EXPECT_EQ(fTop, 25);
	EXPECT_EQ(width, 501);
	EXPECT_EQ(height, int(twin.BarHeight()) + 1 + 271);

	ASSERT_NO_FATAL_FAILURE(DropSources(twin));
	TypeInto(kDestField, fDest, twin);
	TypeInto(kProjNameField, "trio", twin);
	ASSERT_NO_FATAL_FAILURE(Go());

	// The resource file, as the resource tool and the file system see it.
	BFile file(fDest.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file);
	const char* names[] = { "a", "b", "c" };
	for (int32 id = 0; id < 3; id++) {
		size_t size = 0;
		const void* data = resources.LoadResource('RAWT', id, &size);
		ASSERT_NE(data, nullptr) << id;
		EXPECT_EQ(std::string(static_cast<const char*>(data), size),
			pelko_test::ReadFile(fSources[size_t(id)]));
		const char* name = nullptr;
		resources.GetResourceInfo('RAWT', id, &name, &size);
		EXPECT_STREQ(name, names[id]);
	}
	char type[256] = {};
	const ssize_t typeLength = getxattr(fDest.c_str(), "user.mime_type",
		type, sizeof(type) - 1);
	ASSERT_GT(typeLength, 0);
	EXPECT_STREQ(type, "application/x-be-resource");
	{
		const std::string listing = fFiles.Join("listing");
		const std::string command = std::string(PELKO_BINARY_DIR)
			+ "/rsrc list '" + fDest + "' > '" + listing + "'";
		ASSERT_EQ(std::system(command.c_str()), 0);
		const std::string text = pelko_test::ReadFile(listing);
		for (const char* line : { "RAWT                 0", "RAWT                 1",
				"RAWT                 2" }) {
			EXPECT_NE(text.find(line), std::string::npos) << text;
		}
	}

	Screenshot(fMain, "main-English");
	const std::vector<uint32_t> listBefore = GrabList(twin);
	uint64_t popup = OpenMenu(twin, 0);
	Screenshot(fMain, "menu-Generate-English", 80);
	CloseMenu();

	// Moved by the user (the window manager's part), then quit.
	x->MoveWindow(fMain, 40, 60);
	wait_until([&] {
		int left = 0, top = 0, w = 0, h = 0;
		x->Geometry(fMain, &left, &top, &w, &h);
		return left == 40 && top == 60;
	});
	Quit();

	const BMessage exitState = read_settings(fSettings + "CPelko_ExitStates.arc");
	BRect frame;
	ASSERT_EQ(exitState.FindRect("exFr", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(40, 60));

	// Started again: the same place, list and history.
	ASSERT_NO_FATAL_FAILURE(Start());
	EXPECT_EQ(fLeft, 40);
	EXPECT_EQ(fTop, 60);
	if (!wait_until([&] { return GrabList(twin) == listBefore; })) {
		ADD_FAILURE() << "the list came back otherwise";
		const std::string folder = std::string(PELKO_BINARY_DIR)
			+ "/tests/screenshots/";
		XClient::SavePNG(listBefore, 386, 74, folder + "ProgramTest-list-before.png");
		XClient::SavePNG(GrabList(twin), 386, 74, folder + "ProgramTest-list-after.png");
	}

	MenuTwin withHistory(*english, { "1. trio" });
	popup = OpenMenu(withHistory, 1);
	Screenshot(fMain, "menu-history-English", 80);
	int left = 0, top = 0, fullWidth = 0, fullHeight = 0;
	x->Geometry(popup, &left, &top, &fullWidth, &fullHeight);
	ChooseItem(withHistory, popup, 1, 0, "Alt_L");
	Answer("y");

	// Only the separator and the disabled Delete history are left.
	popup = OpenMenu(twin, 1);
	int emptyWidth = 0, emptyHeight = 0;
	x->Geometry(popup, &left, &top, &emptyWidth, &emptyHeight);
	EXPECT_LT(emptyHeight, fullHeight);
	CloseMenu();

	// Go again puts it back; Delete history with Yes empties it.
	ASSERT_NO_FATAL_FAILURE(Go());
	popup = OpenMenu(withHistory, 1);
	ChooseItem(withHistory, popup, 1, 2);
	Answer("y");
	Quit();
	const BMessage history = read_settings(fSettings + "CPelko_MRUProj.arc");
	EXPECT_FALSE(history.HasMessage("exPP"));
	EXPECT_TRUE(std::filesystem::exists(fSettings + "CPelko_MRUProj.arc"));
}


// The history's file is made ahead after each change; a folder of its
// sources moved behind the program's back after that is what the quit
// writes, not the paths made before.
TEST_F(ProgramTest, TheHistorySavedAtQuitShowsAFolderMovedWhileItRan)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());
	ASSERT_NO_FATAL_FAILURE(DropSources(twin));
	TypeInto(kDestField, fDest, twin);
	TypeInto(kProjNameField, "trio", twin);
	ASSERT_NO_FATAL_FAILURE(Go());
	// The window made the file's bytes before it opens this menu: the
	// history changed, the menu showed it, the bytes were asked for.
	MenuTwin withHistory(*english, { "1. trio" });
	OpenMenu(withHistory, 1);
	CloseMenu();

	const std::string moved = fFiles.Path() + "-moved";
	ASSERT_EQ(rename(fFiles.Path().c_str(), moved.c_str()), 0);
	Quit();
	ASSERT_EQ(rename(moved.c_str(), fFiles.Path().c_str()), 0);

	const BMessage history = read_settings(fSettings + "CPelko_MRUProj.arc");
	BMessage entry;
	ASSERT_EQ(history.FindMessage("exPP", &entry), B_OK);
	int32 sources = 0;
	BMessage source;
	for (; entry.FindMessage("rxSI", sources, &source) == B_OK; sources++) {
		const char* path = NULL;
		ASSERT_EQ(source.FindString("rxRf", &path), B_OK);
		EXPECT_EQ(std::find(fSources.begin(), fSources.end(), path),
			fSources.end()) << "the path from before the move: " << path;
	}
	EXPECT_EQ(sources, 3);
}


TEST_F(ProgramTest, AtTwiceTheDensityItDrawsTwiceThePixelsAndWorksTheSame)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	fScale = 2;
	ASSERT_NO_FATAL_FAILURE(Start(kEnglishName, { "GDK_SCALE=2" }));
	int width = 0, height = 0;
	x->Geometry(fMain, &fLeft, &fTop, &width, &height);
	EXPECT_EQ(fLeft, 2 * 5);
	EXPECT_EQ(fTop, 2 * 25);
	EXPECT_EQ(width, 2 * 501);
	EXPECT_EQ(height, 2 * (int(twin.BarHeight()) + 1 + 271));

	// The same project as at scale 1, by pixels twice as far apart.
	ASSERT_NO_FATAL_FAILURE(DropSources(twin));
	TypeInto(kDestField, fDest, twin);
	ASSERT_NO_FATAL_FAILURE(Go());
	BFile file(fDest.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file);
	for (int32 id = 0; id < 3; id++) {
		size_t size = 0;
		const void* data = resources.LoadResource('RAWT', id, &size);
		ASSERT_NE(data, nullptr) << id;
		EXPECT_EQ(std::string(static_cast<const char*>(data), size),
			pelko_test::ReadFile(fSources[size_t(id)]));
	}

	Screenshot(fMain, "main-English-scale2");
	OpenMenu(twin, 0);
	Screenshot(fMain, "menu-Generate-English-scale2", 80);
	CloseMenu();
	Quit();
	BMessage prefs = read_settings(fSettings + "CPelko_Prefs.arc");
	const BMessage exitState = read_settings(fSettings + "CPelko_ExitStates.arc");
	BRect frame;
	ASSERT_EQ(exitState.FindRect("exFr", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(5, 25)) << "the place in units";

	// In Japanese, as the preferences left it.
	ASSERT_EQ(prefs.ReplaceInt32("pxLg", 0), B_OK);
	{
		BFile out((fSettings + "CPelko_Prefs.arc").c_str(),
			B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(prefs.Flatten(&out), B_OK);
	}
	auto japanese = catalog(false);
	MenuTwin japaneseTwin(*japanese, {});
	ASSERT_NO_FATAL_FAILURE(Start(kJapaneseName, { "GDK_SCALE=2" }));
	WaitUntilDrawn(fMain);
	Screenshot(fMain, "main-Japanese-scale2");
	OpenMenu(japaneseTwin, 0);
	Screenshot(fMain, "menu-Generate-Japanese-scale2", 80);
	CloseMenu();
	Quit();
}


TEST_F(ProgramTest, SigtermSavesAsQuitDoes)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());
	ASSERT_NO_FATAL_FAILURE(DropSources(twin));
	TypeInto(kDestField, fDest, twin);
	// The typing has been handled once a window it opens is up.
	Command("r");
	ASSERT_NE(WaitForWindow(english->Msg(kMsgRangeIDTitle)), 0u);

	kill(fPid, SIGTERM);
	EXPECT_EQ(wait_exit(fPid), 0);
	fPid = -1;

	const BMessage exitState = read_settings(fSettings + "CPelko_ExitStates.arc");
	BMessage project;
	ASSERT_EQ(exitState.FindMessage("exPP", &project), B_OK);
	const char* dest = nullptr;
	ASSERT_EQ(project.FindString("rxDe", &dest), B_OK);
	EXPECT_EQ(std::string(dest), fDest);
	BRect frame;
	ASSERT_EQ(exitState.FindRect("exFr", &frame), B_OK);
	EXPECT_EQ(frame.LeftTop(), BPoint(5, 25));
	EXPECT_TRUE(std::filesystem::exists(fSettings + "CPelko_Prefs.arc"));
	EXPECT_TRUE(std::filesystem::exists(fSettings + "CPelko_MRUProj.arc"));
}


TEST_F(ProgramTest, LanguageSwitchRelabelsTheWindowAndEveryOpenDialog)
{
	auto english = catalog(true);
	auto japanese = catalog(false);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());
	ASSERT_NO_FATAL_FAILURE(DropSources(twin));

	Command("r");
	ASSERT_NE(WaitForWindow(english->Msg(kMsgRangeIDTitle)), 0u);
	uint64_t popup = OpenMenu(twin, 3);
	ChooseItem(twin, popup, 3, 4);	// About
	// The next menu opens once the About box is up and has the keyboard:
	// a window that comes up later closes the menu that is open.
	const uint64_t about = WaitForWindow(std::string("About ") + kEnglishName);
	ASSERT_NE(about, 0u) << "the About box did not come up";
	WaitFocused(about);
	popup = OpenMenu(twin, 2);
	ChooseItem(twin, popup, 2, 2);	// Preferences
	const uint64_t prefsWindow = WaitForWindow(english->Msg(kMsgPrefTitle));
	ASSERT_NE(prefsWindow, 0u);
	WaitFocused(prefsWindow);

	Control("j");	// Japanese
	Control("o");	// OK
	ASSERT_NE(WaitForWindow(kJapaneseName), 0u);
	EXPECT_NE(WaitForWindow(japanese->Msg(kMsgRangeIDTitle)), 0u);
	bool aboutRelabelled = false;
	wait_until([&] {
		for (uint64_t window : x->StackingOrder()) {
			const std::string title = x->Title(window);
			if (window != fMain && title.find(kJapaneseName) != std::string::npos)
				aboutRelabelled = true;
		}
		return aboutRelabelled;
	});
	EXPECT_TRUE(aboutRelabelled) << "the About box kept its name";

	MenuTwin japaneseTwin(*japanese, {});
	// A click on the project row, which no dialog covers, brings the main
	// window up over them for its picture.
	ClickAt(InView(BPoint(200, 250), japaneseTwin));
	EXPECT_TRUE(wait_until([&] {
		const std::vector<uint64_t> order = x->StackingOrder();
		return !order.empty() && order.back() == fMain;
	})) << "the main window did not come to the front";
	WaitUntilDrawn(fMain);
	Screenshot(fMain, "main-Japanese");
	popup = OpenMenu(japaneseTwin, 0);
	Screenshot(fMain, "menu-Generate-Japanese", 80);
	CloseMenu();
	Quit();

	const BMessage prefs = read_settings(fSettings + "CPelko_Prefs.arc");
	int32 lang = -1;
	ASSERT_EQ(prefs.FindInt32("pxLg", &lang), B_OK);
	EXPECT_EQ(lang, 0);
}


TEST_F(ProgramTest, HelpItemRunsTheOpenerWithTheHelpPage)
{
	RecordingOpener opener;
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start(kEnglishName,
		{ std::string("PATH=") + getenv("PATH") }));
	const uint64_t popup = OpenMenu(twin, 3);
	ChooseItem(twin, popup, 3, 0);
	ASSERT_TRUE(wait_until([&] { return opener.Ran(); }));
	EXPECT_EQ(opener.Argument(), std::string(PELKO_BINARY_DIR) + "/CPelko.htm");
	Quit();
}


TEST_F(ProgramTest, WithoutADisplayItSaysSoAndEnds)
{
	const pid_t pid = spawn_program(std::string(PELKO_BINARY_DIR) + "/CPelko",
		{},
		environment_with({ "DISPLAY=", "WAYLAND_DISPLAY=",
			"XDG_CONFIG_HOME=" + fConfig.Path() }));
	EXPECT_EQ(wait_exit(pid), 1);
}


// Text selected with the mouse is the desktop's PRIMARY selection, which
// other programs read, and a middle click in another field pastes it.
TEST_F(ProgramTest, SelectedTextIsThePrimarySelectionAMiddleClickPastesIt)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());
	TypeInto(kProjNameField, "harbour", twin);

	// A double click selects the word.
	const BPoint word = InView(kProjNameField, twin);
	x->Click(int(word.x), int(word.y));
	x->Click(int(word.x), int(word.y));
	x->Sync();
	std::string primary;
	EXPECT_TRUE(wait_until([&] {
		return x->ReadSelection("PRIMARY", &primary) && primary == "harbour";
	})) << "PRIMARY holds '" << primary << "'";

	// Into the empty destination, where the middle button is clicked.
	const BPoint dest = InView(kDestField, twin);
	ClickAt(dest);
	x->Click(int(dest.x), int(dest.y), 2);
	x->Sync();
	// What the field holds now, as the clipboard gets it.
	Command("a");
	Command("c");
	std::string copied;
	EXPECT_TRUE(wait_until([&] {
		return x->ReadClipboard(&copied) && copied == "harbour";
	})) << "the destination holds '" << copied << "'";
	Quit();
}


// Arguments a launcher or a user may pass are ignored: the window opens
// as ever and the program ends as ever.
TEST_F(ProgramTest, AnyOtherArgumentIsIgnored)
{
	Start(kEnglishName, {}, { "-x", "picture.png", "--frobnicate" });
	Quit();
}


TEST_F(ProgramTest, ThePanelsAddTheChosenFileAndSetADestination)
{
	auto english = catalog(true);
	MenuTwin twin(*english, {});
	ASSERT_NO_FATAL_FAILURE(Start());

	// The open panel: its folder typed over, the first file chosen.
	ClickAt(InView(BPoint(455, 142), twin));
	const uint64_t open = WaitForWindow(english->Msg(kMsgSrcPanelTitle));
	ASSERT_NE(open, 0u) << "the open panel did not come up";
	ASSERT_TRUE(WaitDrawn(open));
	WaitFocused(open);
	int left = 0, top = 0, width = 0, height = 0;
	x->Geometry(open, &left, &top, &width, &height);
	ClickAt(BPoint(left + width - 30, top + 21));
	x->TypeKey("End");
	for (int i = 0; i < 200; i++)
		x->TypeKey("BackSpace");
	Type(fFiles.Path());
	// The first entry of the folder, a.png, at the top of the list. What
	// the list showed is taken before Return: a quick panel may have drawn
	// the new folder by the time this process looks again.
	const BPoint firstEntry(left + 100, top + 24 + 12 + 2 + 8);
	const auto listed = [&] {
		return x->Grab(int(firstEntry.x) - 80, int(firstEntry.y) - 6, 200, 12);
	};
	const std::vector<uint32_t> before = listed();
	x->TypeKey("Return");
	x->Sync();
	EXPECT_TRUE(wait_until([&] { return listed() != before; }))
		<< "the typed folder was not shown";
	// A slow build reads and draws the folder in steps: the entry is
	// clicked once the panel's picture holds still.
	WaitUntilDrawn(open);
	ClickAt(firstEntry);
	x->TypeKey("Return");
	x->Sync();
	ASSERT_TRUE(WaitForWindowGone(english->Msg(kMsgSrcPanelTitle)));

	// The save panel: a name without an extension.
	ClickAt(InView(BPoint(455, 212), twin));
	const uint64_t save = WaitForWindow(english->Msg(kMsgDestPanelTitle));
	ASSERT_NE(save, 0u) << "the save panel did not come up";
	ASSERT_TRUE(WaitDrawn(save));
	WaitFocused(save);
	Type("saved");
	x->TypeKey("Return");
	x->Sync();
	ASSERT_TRUE(WaitForWindowGone(english->Msg(kMsgDestPanelTitle)));
	Quit();

	const BMessage exitState = read_settings(fSettings + "CPelko_ExitStates.arc");
	BMessage project;
	ASSERT_EQ(exitState.FindMessage("exPP", &project), B_OK);
	const char* dest = "";
	project.FindString("rxDe", &dest);
	const std::string destination = dest;
	EXPECT_GT(destination.size(), 11u);
	EXPECT_EQ(destination.substr(destination.size() - 11), "/saved.rsrc")
		<< destination;
	BMessage item;
	ASSERT_EQ(project.FindMessage("rxSI", &item), B_OK)
		<< "no source was added";
	EXPECT_FALSE(project.HasMessage("rxSI", 1)) << "one file was chosen";
	const char* source = "";
	item.FindString("rxRf", &source);
	EXPECT_EQ(std::string(source), fSources[0]);
}
