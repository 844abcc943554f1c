// The main window on the headless display: its place and size, its menus
// and their targets, the history menu with its switches and deletions
// (Command or Control held asks to delete), the language switch, what it
// forwards to the main view, its file panels and what it leaves behind
// when it quits. The test program carries the application's resources.
#include "mainwin/TCPelkoWin.h"

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <MessageFilter.h>
#include <OS.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "common/TestSupport.h"
#include "framework/TSimpleInputView.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/KOVFillIn.h"
#include "lib/TBaseDir.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "mainwin/TCPelkoView.h"
#include "mainwin/ViewChildren.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "project/TMRUPP.h"
#include "project/TProjProf.h"
#include "settings/CPelkoGlobals.h"

using namespace pelko_test;

namespace {

// Spelled out as literals, so the tests compare against these exact codes and not against whatever
// the headers define.
const uint32 kChangeProj = 'cprj';
const uint32 kAddMRUPP = 'amrr';
const uint32 kRangeID = 'ridr';


// Keeps what reaches the main view. The project switches and the
// renumbering stop here: what the view makes of them is its own test's.
class ViewRecorder : public BMessageFilter {
public:
	// Any delivery and any source: a message counts whether it was dropped or sent by code, from
	// this program or another.
	ViewRecorder() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE) {}

	// Runs in the window's thread while the test thread calls Count and LastProject, so all three
	// take fLock. The code is recorded before the decision to skip, so a message that is stopped
	// here still counts.
	filter_result Filter(BMessage* message, BHandler**) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWhats.push_back(message->what);
		if (message->what == kChangeProj) {
			BMessage archive;
			message->FindMessage("ProjProj", &archive);
			const char* name = "";
			archive.FindString("rxPN", &name);
			// FindString hands out a pointer into archive's own data, so the name is copied into
			// the member before archive goes out of scope.
			fLastProject = name;
		}
		// Skipped messages end here and leave the view's contents alone. Everything else is
		// dispatched, so the view goes on working as usual.
		if (message->what == kChangeProj || message->what == kRangeID)
			return B_SKIP_MESSAGE;
		return B_DISPATCH_MESSAGE;
	}

	int Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		int count = 0;
		// The comparison adds 1 for a match and 0 otherwise. The total covers the recorder's whole
		// life, so a test that repeats a step compares with an earlier count.
		for (uint32 seen : fWhats)
			count += seen == what;
		return count;
	}

	std::string LastProject()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fLastProject;
	}

private:
	std::mutex				fLock;
	std::vector<uint32>		fWhats;
	std::string				fLastProject;
};


// Nests an archived project under "ProjProj", the field that ViewRecorder unpacks. The destination
// is fixed; the tests tell projects apart by name alone, and an empty name gives an untitled one.
BMessage
project_message(uint32 what, const char* name)
{
	TProjProf proj;
	proj.fProjName = name;
	proj.fDest = "/tmp/out.rsrc";
	BMessage archive;
	proj.Archive(&archive);
	BMessage message(what);
	message.AddMessage("ProjProj", &archive);
	return message;
}


// Gives the path of the history file in the settings folder, or an empty string if no path could
// be made. Tests use it to prepare the file before a window opens and to read it after one has
// quit.
std::string
history_path()
{
	BEntry entry;
	get_entry(gcMRUProjFile, &entry, BD_SETTINGS_DIR, gcSettingsSubDir);
	BPath path;
	entry.GetPath(&path);
	return path.Path() != NULL ? path.Path() : "";
}


class TCPelkoWinTest : public testing::Test {
protected:
	void SetUp() override
	{
		// These globals outlive a test, so what an earlier window left in them is reset before the
		// next one is built.
		gxExitState.fFrame = BRect(5, 25, 100, 100);
		gxExitState.fProjMsg.MakeEmpty();
		Load(LANG_ENGLISH);
		// Run() does not return until the application quits, so it gets a thread of its own and
		// leaves this one to the test body.
		fAppThread = std::thread([this] { fApp.Run(); });
	}

	void TearDown() override
	{
		// Choose leaves its modifier keys held and only Answer releases them, so a test that ended
		// without an answer would pass them on to the next.
		Screen().HoldModifiers(0);
		// Quit() needs the lock and deletes the window, so no Unlock follows. Tests that quit the
		// window themselves set fWindow to null to keep this from running on a dead pointer.
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		// Ends Run(), without which the join below would wait forever.
		fApp.PostMessage(B_QUIT_REQUESTED);
		fAppThread.join();
	}

	// A failed assertion leaves only this function, with gxPref.fLang unchanged; the caller
	// carries on.
	void Load(TLang lang)
	{
		const std::string folder = std::string(PELKO_BINARY_DIR) + "/";
		ASSERT_TRUE(lang == LANG_ENGLISH
			? gxLLM.Load(folder.c_str(), "CPelko_Eng.llm")
			: gxLLM.Load("", ""));
		gxPref.fLang = lang;
	}

	TCPelkoWin* Open(BRect frame = BRect(5, 25, 100, 100))
	{
		fWindow = new TCPelkoWin(frame);
		fWindow->Lock();
		// Added under the lock and before Show(), so nothing handled by the window's thread
		// escapes the recorder. The view owns the filter from here on: fRecorder must not be used
		// once the window has quit.
		fWindow->MainView()->AddFilter(fRecorder = new ViewRecorder);
		fWindow->Unlock();
		// The first Show() starts the window's thread; messages posted before it would only wait
		// in the queue.
		fWindow->Show();
		Sync();
		return fWindow;
	}

	// Everything posted to the window so far has been handled.
	void Sync() { Screen().WaitUntilIdle(fWindow); }

	void Post(const BMessage& message)
	{
		// PostMessage takes a pointer to a message that is not const, so the copy lets callers
		// pass temporaries and post the same message twice.
		BMessage copy(message);
		fWindow->PostMessage(&copy);
	}

	// The labels of a menu's items, "-" for a separator, "(off)" added
	// to a disabled item.
	std::vector<std::string> Labels(BMenu* menu)
	{
		std::vector<std::string> labels;
		fWindow->Lock();
		for (int32 i = 0; i < menu->CountItems(); i++) {
			BMenuItem* item = menu->ItemAt(i);
			std::string label = item->Label() != nullptr ? item->Label() : "";
			// The empty label is tested first, so a separator reads "-" whether or not it is
			// enabled.
			if (label.empty())
				label = "-";
			else if (!item->IsEnabled())
				label += " (off)";
			labels.push_back(label);
		}
		fWindow->Unlock();
		return labels;
	}

	std::vector<std::string> History() { return Labels(fWindow->MenuProj()); }

	// The history emptied, then alpha and beta put in it: beta newest.
	void HistoryOfAlphaThenBeta()
	{
		fWindow->Lock();
		fWindow->MRUPP().ClearMRUPP();
		fWindow->Unlock();
		Post(project_message(kAddMRUPP, "alpha"));
		Post(project_message(kAddMRUPP, "beta"));
		Sync();
	}

	// The history item at index, chosen with modifiers held.
	void Choose(int32 index, uint32 modifiers)
	{
		fWindow->Lock();
		// Copied under the lock, because the window's thread may rebuild the history menu as soon
		// as the lock is released.
		BMessage chosen(*fWindow->MenuProj()->ItemAt(index)->Message());
		fWindow->Unlock();
		// The keys must be down before the message arrives, since the message itself carries no
		// modifiers. They stay down after this returns.
		Screen().HoldModifiers(modifiers);
		fWindow->PostMessage(&chosen);
	}

	// The confirmation that is up now: its text, answered with key.
	std::string Answer(char key)
	{
		BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow("Title"));
		// An ASSERT cannot be used in a function that returns a value, so the null case is
		// reported here and left by hand below.
		EXPECT_NE(alert, nullptr) << "no confirmation came up";
		if (alert == nullptr)
			return "";
		Screen().WaitUntilIdle(alert);
		alert->Lock();
		// Copied while the alert is locked, because the key typed below closes the alert and its
		// text view goes with it.
		const std::string text = alert->TextView()->Text();
		EXPECT_EQ(alert->Type(), B_WARNING_ALERT);
		EXPECT_STREQ(alert->ButtonAt(0)->Label(), gxLLM.Msg(kMsgCancel));
		EXPECT_STREQ(alert->ButtonAt(1)->Label(), gxLLM.Msg(kMsgYes));
		alert->Unlock();
		// Released before typing, or the answer would arrive as a Command or Control combination
		// instead of a plain key.
		Screen().HoldModifiers(0);
		Screen().TypeChar(key, 0);
		// Waits until the window has acted on the answer, so callers can look at the history at
		// once.
		Sync();
		return text;
	}

	// Members are built in this order and destroyed in reverse: the application is there before
	// the others and goes last.
	BApplication		fApp{"application/x-vnd.Pelko-TCPelkoWinTest"};
	std::thread			fAppThread;
	TCPelkoWin*			fWindow = nullptr;
	ViewRecorder*		fRecorder = nullptr;
	ScopedConfigHome	fConfig;
};

}	// namespace


TEST_F(TCPelkoWinTest, KeepsTheSavedCornerAndTakesTheViewsSize)
{
	// Only the corner of a saved frame counts: (40, 60, 900, 700) still gives a window at (40, 60)
	// around a view of width 500, and the frame one unit wide is not kept small either.
	const BRect frames[] = { BRect(5, 25, 100, 100), BRect(40, 60, 900, 700),
		BRect(300, 200, 301, 201) };
	for (const BRect& frame : frames) {
		Open(frame);
		fWindow->Lock();
		const float menuHeight = fWindow->MenuBar()->Frame().Height();
		const BRect view = fWindow->MainView()->Frame();
		const BRect bounds = fWindow->Bounds();
		const BRect placed = fWindow->Frame();
		fWindow->Unlock();
		EXPECT_EQ(placed.LeftTop(), frame.LeftTop());
		// A frame includes its last row: a menu bar of height 18 covers rows 0 to 18, and the view
		// starts at 19.
		EXPECT_EQ(view.top, menuHeight + 1);
		EXPECT_EQ(bounds.right, view.right);
		EXPECT_EQ(bounds.bottom, view.bottom);
		EXPECT_EQ(view.Width(), 500);
		EXPECT_EQ(Screen().TitleOf(fWindow), "Mippleton Pelko");
		fWindow->Lock();
		// Quit inside the loop, so the next Open starts without the previous window.
		fWindow->Quit();
		fWindow = nullptr;
	}
}


TEST_F(TCPelkoWinTest, MenusWithTheirShortcutsAndTargets)
{
	Open();
	fWindow->Lock();
	BMenuBar* bar = fWindow->MenuBar();
	ASSERT_EQ(bar->CountItems(), 4);
	std::vector<std::string> titles;
	for (int32 i = 0; i < 4; i++)
		titles.push_back(bar->ItemAt(i)->Label());

	struct Item { int32 menu; int32 index; uint32 what; char shortcut;
		BHandler* target; };
	TCPelkoView* view = fWindow->MainView();
	// Indexes count separators too, which is why Quit is item 2 after Go and a separator. Item 1
	// of the second menu is the delete command only while the history is empty; entries would push
	// it down.
	const Item items[] = {
		{ 0, 0, 'go', 'G', view },
		{ 0, 2, B_QUIT_REQUESTED, 'Q', nullptr },	// the window's own
		{ 1, 1, CPELKO_DEL_ALL_MRUPP, 0, fWindow },
		{ 2, 0, CPELKO_MENU_RANGE_ID, 'R', &fApp },
		{ 2, 2, CPELKO_MENU_PREF, 0, &fApp },
		{ 3, 0, '_hlp', 0, &fApp },
		{ 3, 2, '_jaw', 0, &fApp },
		{ 3, 4, B_ABOUT_REQUESTED, 0, &fApp },
	};
	for (const Item& expected : items) {
		BMenuItem* item = bar->SubmenuAt(expected.menu)->ItemAt(expected.index);
		ASSERT_NE(item, nullptr) << expected.menu << "/" << expected.index;
		ASSERT_NE(item->Message(), nullptr) << item->Label();
		EXPECT_EQ(item->Message()->what, expected.what) << item->Label();
		uint32 modifiers = 0;
		// An item without a shortcut returns 0, the value in the table for those items.
		EXPECT_EQ(item->Shortcut(&modifiers), expected.shortcut)
			<< item->Label();
		EXPECT_EQ(item->Target(), expected.target) << item->Label();
	}
	fWindow->Unlock();

	EXPECT_EQ(titles, (std::vector<std::string>{ "Generate", "Projects",
		"Tools", "Help" }));
	EXPECT_EQ(Labels(bar->SubmenuAt(0)),
		(std::vector<std::string>{ "Go", "-", "Quit" }));
	EXPECT_EQ(Labels(bar->SubmenuAt(2)), (std::vector<std::string>{
		"Renumber IDs ...", "-", "Preferences ..." }));
	EXPECT_EQ(Labels(bar->SubmenuAt(3)), (std::vector<std::string>{ "Help",
		"-", "Jump to the author's home page", "-",
		"About Mippleton Pelko ..." }));
	// A first start: no history yet.
	EXPECT_EQ(History(),
		(std::vector<std::string>{ "-", "Delete history (off)" }));
}


TEST_F(TCPelkoWinTest, EveryGoPutsTheProjectAtTheTopOfTheHistory)
{
	Open();
	Post(project_message(kAddMRUPP, "alpha"));
	Post(project_message(kAddMRUPP, "beta"));
	Post(project_message(kAddMRUPP, ""));
	// A name already listed moves up instead of appearing twice: untitled, beta, alpha becomes
	// alpha, untitled, beta.
	Post(project_message(kAddMRUPP, "alpha"));
	Sync();
	EXPECT_EQ(History(), (std::vector<std::string>{ "1. alpha",
		"2. (untitled)", "3. beta", "-", "Delete history" }));
	// Adding to the history must not make the view switch projects.
	EXPECT_EQ(fRecorder->Count(kChangeProj), 0);
}


TEST_F(TCPelkoWinTest, ChoosingAnEntrySwitchesOrAsksToDeleteIt)
{
	struct Case { uint32 modifiers; bool asks; };
	const Case cases[] = {
		{ 0, false },
		{ B_SHIFT_KEY, false },
		{ B_COMMAND_KEY, true },
		{ B_CONTROL_KEY, true },
		{ B_COMMAND_KEY | B_SHIFT_KEY, true },
	};
	Open();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.modifiers);
		HistoryOfAlphaThenBeta();
		const int switchesBefore = fRecorder->Count(kChangeProj);

		Choose(1, c.modifiers);	// "2. alpha"
		if (!c.asks) {
			Sync();
			EXPECT_EQ(History(), (std::vector<std::string>{ "1. alpha",
				"2. beta", "-", "Delete history" }));
			EXPECT_EQ(fRecorder->Count(kChangeProj), switchesBefore + 1);
			EXPECT_EQ(fRecorder->LastProject(), "alpha");
			continue;
		}
		EXPECT_EQ(Answer(B_ESCAPE), "Delete the project \"alpha\"?");
		EXPECT_EQ(History(), (std::vector<std::string>{ "1. beta",
			"2. alpha", "-", "Delete history" }));
		Choose(1, c.modifiers);
		Answer('y');
		EXPECT_EQ(History(), (std::vector<std::string>{ "1. beta", "-",
			"Delete history" }));
		EXPECT_EQ(fRecorder->Count(kChangeProj), switchesBefore);
	}
}


TEST_F(TCPelkoWinTest, TheDeleteQuestionHoldsTheWholeName)
{
	// Longer than any fixed buffer, and of characters of three bytes.
	std::string name;
	// 1500 characters of three bytes make 4500 bytes; the comparison below fails if the question
	// cuts the name anywhere.
	for (int i = 0; i < 1500; i++)
		name += "あ";
	Open();
	Post(project_message(kAddMRUPP, name.c_str()));
	Sync();
	Choose(0, B_COMMAND_KEY);
	EXPECT_EQ(Answer(B_ESCAPE), "Delete the project \"" + name + "\"?");
}


// Whichever entry is chosen with Command, newest or oldest, that one goes
// and the other stays.
TEST_F(TCPelkoWinTest, ADeletedEntryIsTheChosenOne)
{
	struct Case {
		int32		chosen;
		const char*	name;
		const char*	left;
	};
	const Case cases[] = {
		{ 0, "beta", "1. alpha" },
		{ 1, "alpha", "1. beta" },
	};
	Open();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		HistoryOfAlphaThenBeta();
		Choose(c.chosen, B_COMMAND_KEY);
		EXPECT_EQ(Answer('y'),
			std::string("Delete the project \"") + c.name + "\"?");
		EXPECT_EQ(History(), (std::vector<std::string>{ c.left, "-",
			"Delete history" }));
	}
}


TEST_F(TCPelkoWinTest, DeleteHistoryAsksThenEmptiesIt)
{
	Open();
	Post(project_message(kAddMRUPP, "alpha"));
	Post(project_message(kAddMRUPP, "beta"));
	Sync();
	BMessage deleteAll(CPELKO_DEL_ALL_MRUPP);
	const std::string question = std::string(gxLLM.Msg(kMsgAskDelAllMRUPP))
		+ "\n\n" + gxLLM.Msg(kMsgDelMRUPPHint);

	Post(deleteAll);
	EXPECT_EQ(Answer(B_ESCAPE), question);
	// Two projects, the separator and the delete item.
	EXPECT_EQ(History().size(), 4u);

	Post(deleteAll);
	EXPECT_EQ(Answer('y'), question);
	EXPECT_EQ(History(),
		(std::vector<std::string>{ "-", "Delete history (off)" }));
}


TEST_F(TCPelkoWinTest, ForwardsRenumberingAndShowsItsPanels)
{
	Open();
	BMessage range(kRangeID);
	range.AddString(KOV_SIMPLE_INPUT_DATA, "100");
	Post(range);
	Post(BMessage(CPELKO_REFER_SRC));
	Post(BMessage(CPELKO_REFER_DEST));
	Sync();
	EXPECT_EQ(fRecorder->Count(kRangeID), 1);

	struct Panel { BFilePanel* panel; const char* title; };
	const Panel panels[] = {
		{ fWindow->PanelSrc(), "Images to import" },
		{ fWindow->PanelDest(), "Destination file" },
	};
	for (const Panel& p : panels) {
		BWindow* window = p.panel->Window();
		Screen().WaitUntilIdle(window);
		EXPECT_TRUE(Screen().IsVisible(window)) << p.title;
		EXPECT_EQ(Screen().TitleOf(window), p.title);
		thread_info info;
		ASSERT_EQ(get_thread_info(window->Thread(), &info), B_OK);
		EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY) << p.title;
	}
}


TEST_F(TCPelkoWinTest, LanguageSwitchRelabelsAndKeepsTheHistory)
{
	Open();
	// Panels made before the switch are relabelled with the window.
	fWindow->PanelSrc();
	fWindow->PanelDest();
	Post(project_message(kAddMRUPP, "alpha"));
	Post(project_message(kAddMRUPP, "beta"));
	Sync();

	Load(LANG_JAPANESE);
	ASSERT_TRUE(fWindow->SetLanguage(LANG_JAPANESE));
	Sync();
	EXPECT_EQ(Screen().TitleOf(fWindow), "みっぷるとんぺるこぉ");
	fWindow->Lock();
	BMenuBar* bar = fWindow->MenuBar();
	std::vector<std::string> titles;
	for (int32 i = 0; i < bar->CountItems(); i++)
		titles.push_back(bar->ItemAt(i)->Label());
	fWindow->Unlock();
	EXPECT_EQ(titles, (std::vector<std::string>{ "G・生成",
		"P・プロジェクト切替", "T・ツール", "H・ヘルプ" }));
	EXPECT_EQ(History(), (std::vector<std::string>{ "1・beta", "2・alpha",
		"-", "D・履歴削除" }));
	EXPECT_EQ(Screen().TitleOf(fWindow->PanelSrc()->Window()), "取り込む画像");
	EXPECT_EQ(Screen().TitleOf(fWindow->PanelDest()->Window()),
		"出力先ファイル");
	SaveScreenshot(fWindow, "TCPelkoWinTest-Japanese");
}


TEST_F(TCPelkoWinTest, QuitLeavesTheFrameAndTheHistoryAndNoPanels)
{
	Open();
	Post(project_message(kAddMRUPP, "alpha"));
	Post(project_message(kAddMRUPP, "beta"));
	Sync();
	fWindow->Lock();
	fWindow->MoveTo(120, 80);
	const BRect frame = fWindow->Frame();
	fWindow->Unlock();
	// The panels come when they are first needed.
	EXPECT_EQ(fApp.CountWindows(), 1);
	fWindow->PanelSrc();
	fWindow->PanelDest();
	EXPECT_GE(fApp.CountWindows(), 3);	// the window and its two panels

	fWindow->Lock();
	fWindow->Quit();
	fWindow = nullptr;

	EXPECT_EQ(gxExitState.fFrame, frame);
	EXPECT_EQ(fApp.CountWindows(), 0);
	TMRUPP saved;
	BEntry entry(history_path().c_str());
	ASSERT_TRUE(saved.Load(entry));
	ASSERT_EQ(saved.CountMRUPPs(), 2);
	EXPECT_STREQ(saved.MRUPPAt(0)->fProjName.String(), "beta");
	EXPECT_STREQ(saved.MRUPPAt(1)->fProjName.String(), "alpha");
}


TEST_F(TCPelkoWinTest, TheHistoryFileComesBackInTheMenu)
{
	{
		TMRUPP history;
		TProjProf proj;
		// The newest goes first, so "three", added last, must come back as number 1.
		for (const char* name : { "one", "two", "three" }) {
			proj.fProjName = name;
			history.AddMRUPP(proj);
		}
		BEntry entry(history_path().c_str());
		ASSERT_TRUE(history.Save(entry));
	}
	Open();
	EXPECT_EQ(History(), (std::vector<std::string>{ "1. three", "2. two",
		"3. one", "-", "Delete history" }));
}


TEST_F(TCPelkoWinTest, AWindowQuitBeforeItReadTheHistoryLeavesTheFile)
{
	{
		TMRUPP history;
		TProjProf proj;
		proj.fProjName = "kept";
		history.AddMRUPP(proj);
		BEntry entry(history_path().c_str());
		ASSERT_TRUE(history.Save(entry));
	}
	// The file's whole contents are compared, so rewriting it with an empty list, which would lose
	// "kept", makes the test fail.
	const std::string before = ReadFile(history_path());
	// Never shown: its history file was never read.
	TCPelkoWin* window = new TCPelkoWin(BRect(5, 25, 100, 100));
	// Quit() needs the lock even though the window's thread was not started. The window is kept
	// out of fWindow, so TearDown does not touch it.
	window->Lock();
	window->Quit();
	EXPECT_EQ(ReadFile(history_path()), before);
}


// While Go writes, nothing may switch or delete a project: the history's
// items and the Go item are disabled and a switch already on its way is
// dropped; quitting the window stops the write and leaves the old file.
TEST_F(TCPelkoWinTest, WhileGoWritesTheHistoryIsClosedAndQuitStopsTheWrite)
{
	ScopedTempDir files;
	const std::string source = files.Join("big.png");
	WriteFile(source, "");
	ASSERT_EQ(truncate(source.c_str(), off_t(1900) << 20), 0);
	const std::string old = std::string("RS\0\0", 4) + "the old file";
	const std::string dest = files.Join("out.rsrc");
	WriteFile(dest, old);

	Open();
	Post(project_message(kAddMRUPP, "earlier"));
	Sync();
	fWindow->Lock();
	TCPelkoView* view = fWindow->MainView();
	ChildOf<BTextControl>(view, "TxtCtrlSrc")->SetText(source.c_str());
	view->AddSrc();
	ChildOf<BTextControl>(view, "TxtCtrlDest")->SetText(dest.c_str());
	ChildOf<BTextControl>(view, "TxtCtrlProjName")->SetText("written");
	fWindow->Unlock();

	fWindow->PostMessage(CPELKO_GO, view);
	Sync();
	// The project went to the history first; then everything closed.
	EXPECT_EQ(History(), (std::vector<std::string>{"1. written (off)",
		"2. earlier (off)", "-", "Delete history (off)"}));
	fWindow->Lock();
	BMenu* generate = fWindow->MenuBar()->SubmenuAt(0);
	fWindow->Unlock();
	EXPECT_EQ(Labels(generate)[0], "Go (off)");
	Post(project_message(kChangeProj, "earlier"));
	Post(BMessage(CPELKO_DEL_ALL_MRUPP));
	Sync();
	EXPECT_EQ(fRecorder->Count(kChangeProj), 0);
	EXPECT_EQ(Screen().FindWindow("Title"), nullptr);

	// Canceled and told: everything opens again.
	fWindow->PostMessage(TCPelkoGoProgressWin::kMsgCancelGo, view);
	BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow("Title"));
	ASSERT_NE(alert, nullptr);
	Screen().WaitUntilIdle(alert);
	Screen().TypeChar(B_ENTER, 0);
	Sync();
	EXPECT_EQ(History(), (std::vector<std::string>{"1. written",
		"2. earlier", "-", "Delete history"}));
	EXPECT_EQ(Labels(generate)[0], "Go");

	// Quit in the middle of the next Go.
	fWindow->PostMessage(CPELKO_GO, view);
	Sync();
	EXPECT_EQ(Labels(generate)[0], "Go (off)");
	fWindow->Lock();
	fWindow->Quit();
	fWindow = nullptr;
	EXPECT_EQ(ReadFile(dest), old);
	std::vector<std::string> left;
	for (const auto& entry : std::filesystem::directory_iterator(files.Path()))
		left.push_back(entry.path().filename().string());
	std::sort(left.begin(), left.end());
	EXPECT_EQ(left, (std::vector<std::string>{"big.png", "out.rsrc"}));
	TMRUPP saved;
	saved.Load(BEntry(history_path().c_str()));
	ASSERT_EQ(saved.CountMRUPPs(), 2);
	EXPECT_EQ(saved.MRUPPAt(0)->fProjName, "written");
}


// Command+G that reached the window while it waited on the alert of a Go
// is handled once the alert is answered, and starts the next Go: by then
// the Go item is enabled again, as the Go button is.
TEST_F(TCPelkoWinTest, GoTypedWhileTheAlertIsUpStartsTheNextGo)
{
	ScopedTempDir files;
	const std::string source = files.Join("big.png");
	WriteFile(source, "");
	ASSERT_EQ(truncate(source.c_str(), off_t(1900) << 20), 0);
	const std::string dest = files.Join("out.rsrc");
	Open();
	fWindow->Lock();
	TCPelkoView* view = fWindow->MainView();
	ChildOf<BTextControl>(view, "TxtCtrlSrc")->SetText(source.c_str());
	view->AddSrc();
	ChildOf<BTextControl>(view, "TxtCtrlDest")->SetText(dest.c_str());
	BMenu* generate = fWindow->MenuBar()->SubmenuAt(0);
	fWindow->Unlock();

	fWindow->PostMessage(CPELKO_GO, view);
	Sync();
	fWindow->PostMessage(TCPelkoGoProgressWin::kMsgCancelGo, view);
	BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow("Title"));
	ASSERT_NE(alert, nullptr);
	Screen().WaitUntilIdle(alert);
	// Behind the message the window waits in, as the display queues a key
	// typed the moment the alert went away.
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", "g");
	key.AddInt32("raw_char", 'g');
	key.AddInt32("modifiers", B_COMMAND_KEY);
	fWindow->PostMessage(&key);
	// Answered by a click, which reaches the alert whichever window has
	// the keyboard.
	BButton* ok = alert->Lock() ? alert->ButtonAt(0) : NULL;
	alert->Unlock();
	ASSERT_NE(ok, nullptr);
	Screen().Click(CenterOf(ok));
	Sync();
	EXPECT_EQ(Labels(generate)[0], "Go (off)") << "the next Go did not start";
	EXPECT_EQ(fRecorder->Count(CPELKO_GO), 2);
	// Quit in the middle of that Go, which stops it.
	fWindow->Lock();
	fWindow->Quit();
	fWindow = nullptr;
}
