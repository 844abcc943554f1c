// The application object on the headless display, as main runs it: the
// main window at start, the three dialogs made at first use below the
// main window and only brought forward later, the start-ID dialog filled
// and labelled, the language switch through every open window (and a
// stored language without a catalog), help and the maker's page through
// the desktop's opener, and the quit that leaves the settings behind.
// The test program carries the application's resources.
#include "app/TCPelkoApp.h"

#include <AppDefs.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>
#include <Screen.h>
#include <StringView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "app/AppTestSupport.h"
#include "common/TestSupport.h"
#include "framework/TKOVAboutWin.h"
#include "framework/TSimpleInputWin.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/AlertTestSupport.h"
#include "lib/OpenerTestSupport.h"
#include "lib/TBaseDir.h"
#include "mainwin/TCPelkoWin.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "prefs/TPrefWin.h"
#include "settings/CPelkoDefs.h"
#include "settings/CPelkoGlobals.h"

using namespace pelko_test;

namespace {

const uint32 kLanguageChanged = '_lgc';

std::string
settings_file(const char* name)
{
	BEntry entry;
	get_entry(name, &entry, BD_SETTINGS_DIR, gcSettingsSubDir);
	BPath path;
	entry.GetPath(&path);
	return path.Path() != NULL ? path.Path() : "";
}


class TCPelkoAppTest : public testing::Test {
protected:
	void SetUp() override
	{
		Screen().SetScreenSize(1024, 768);
		gxAppPrivacy.AnaExePath(PELKO_BINARY_DIR "/CPelko");
		gxExitState.fFrame = BRect(5, 25, 100, 100);
		gxExitState.fProjMsg.MakeEmpty();
		gxPref.fAutoFill = true;
		gxPref.fLang = LANG_ENGLISH;
	}

	void TearDown() override
	{
		if (fApp != nullptr)
			Quit();
	}

	void Start()
	{
		fApp = start_app(&fLoop);
		fMainWin = fApp->MainWin();
	}

	// The quit request as the Quit item sends it, then main's last steps.
	void Quit()
	{
		const bool saved = quit_app(fApp, &fLoop);
		fApp = nullptr;
		if (!saved)
			save_global();
	}

	// Sends what to the application and waits until it was handled and
	// every window it touched is idle.
	void Command(uint32 what)
	{
		BMessage reply;
		BMessage message(what);
		ASSERT_EQ(BMessenger(fApp).SendMessage(&message, &reply), B_OK);
		Sync();
	}

	// Everything sent to the application so far has been handled.
	void Sync()
	{
		BMessage reply;
		BMessenger(fApp).SendMessage('sync', &reply);
		Screen().WaitUntilAllIdle();
	}

	TKOVDlgWin* Dialog(uint32 what)
	{
		switch (what) {
			case CPELKO_MENU_PREF: return fApp->PrefWin();
			case CPELKO_MENU_RANGE_ID: return fApp->RangeIDWin();
			default: return fApp->AboutWin();
		}
	}

	std::string Label(BWindow* window, const char* name)
	{
		window->Lock();
		BView* view = window->FindView(name);
		std::string label;
		if (BControl* control = dynamic_cast<BControl*>(view))
			label = control->Label() != nullptr ? control->Label() : "";
		else if (BStringView* string = dynamic_cast<BStringView*>(view))
			label = string->Text() != nullptr ? string->Text() : "";
		window->Unlock();
		return label;
	}

	ScopedConfigHome	fConfig;
	TCPelkoApp*			fApp = nullptr;
	TCPelkoWin*			fMainWin = nullptr;
	std::thread			fLoop;
};

}	// namespace


TEST_F(TCPelkoAppTest, FirstStartShowsTheMainWindowAloneInEnglish)
{
	Start();
	EXPECT_TRUE(Screen().IsVisible(fMainWin));
	EXPECT_EQ(Screen().TitleOf(fMainWin), "Mippleton Pelko");
	EXPECT_EQ(Screen().FrameOf(fMainWin).LeftTop(), BPoint(5, 25));
	EXPECT_EQ(fApp->PrefWin(), nullptr);
	EXPECT_EQ(fApp->AboutWin(), nullptr);
	EXPECT_EQ(fApp->RangeIDWin(), nullptr);
	// The folder is made at the start, before any file is written.
	EXPECT_TRUE(std::filesystem::is_directory(
		std::filesystem::path(settings_file("x")).parent_path()));
}


TEST_F(TCPelkoAppTest, DialogsOpenBelowTheMainWindowOnceAndComeForward)
{
	gxExitState.fFrame = BRect(200, 150, 300, 250);
	Start();
	for (uint32 what : { uint32(CPELKO_MENU_PREF), uint32(CPELKO_MENU_RANGE_ID),
			uint32(B_ABOUT_REQUESTED) }) {
		Command(what);
		TKOVDlgWin* dialog = Dialog(what);
		ASSERT_NE(dialog, nullptr);
		EXPECT_TRUE(Screen().IsVisible(dialog));
		EXPECT_EQ(Screen().FrameOf(dialog).LeftTop(), BPoint(200, 170));

		// Hidden and moved by the user, it comes back where it was.
		dialog->Lock();
		dialog->Hide();
		dialog->MoveTo(400, 300);
		dialog->Unlock();
		Command(what);
		EXPECT_EQ(Dialog(what), dialog);
		EXPECT_TRUE(Screen().IsVisible(dialog));
		EXPECT_EQ(Screen().FrameOf(dialog).LeftTop(), BPoint(400, 300));
	}
}


TEST_F(TCPelkoAppTest, StartIDDialogIsLabelledAndRefilledAtEveryOpening)
{
	Start();
	Command(CPELKO_MENU_RANGE_ID);
	TSimpleInputWin* dialog = fApp->RangeIDWin();
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(Screen().TitleOf(dialog), "Renumber IDs");
	EXPECT_STREQ(dialog->Data(), "0");

	dialog->SetData("77");
	Command(CPELKO_MENU_RANGE_ID);
	EXPECT_STREQ(dialog->Data(), "0");
	ASSERT_NE(dialog->Message(), nullptr);
	EXPECT_EQ(dialog->Message()->what, uint32('ridr'));
}


TEST_F(TCPelkoAppTest, LanguageSwitchRelabelsEveryOpenWindow)
{
	Start();
	Command(CPELKO_MENU_PREF);
	Command(CPELKO_MENU_RANGE_ID);
	Command(B_ABOUT_REQUESTED);
	fApp->RangeIDWin()->SetData("42");

	gxPref.fLang = LANG_JAPANESE;
	Command(kLanguageChanged);

	EXPECT_EQ(Screen().TitleOf(fMainWin), "みっぷるとんぺるこぉ");
	EXPECT_EQ(Screen().TitleOf(fApp->PrefWin()), "環境設定");
	EXPECT_EQ(Screen().TitleOf(fApp->RangeIDWin()), "ＩＤ整列");
	EXPECT_STREQ(fApp->RangeIDWin()->Data(), "42");
	EXPECT_EQ(Label(fApp->PrefWin(), "CBoxAutoFillIn"),
		"A・リソースＩＤとリソース名を自動記入");
	EXPECT_NE(Screen().TitleOf(fApp->AboutWin()).find("みっぷるとんぺるこぉ"),
		std::string::npos) << Screen().TitleOf(fApp->AboutWin());
	SaveScreenshot(fApp->PrefWin(), "TCPelkoAppTest-PrefJapanese");
}


TEST_F(TCPelkoAppTest, DialogsMadeAfterASwitchSpeakTheNewLanguage)
{
	Start();
	gxPref.fLang = LANG_JAPANESE;
	Command(kLanguageChanged);
	EXPECT_EQ(fApp->PrefWin(), nullptr);
	Command(CPELKO_MENU_RANGE_ID);
	EXPECT_EQ(Screen().TitleOf(fApp->RangeIDWin()), "ＩＤ整列");
}


TEST_F(TCPelkoAppTest, GrownPreferencesDialogStaysOnTheScreen)
{
	Start();
	Command(CPELKO_MENU_PREF);
	TPrefWin* dialog = fApp->PrefWin();
	const BRect screen(0, 0, 1023, 767);
	float widest = 0;
	for (TLang lang : { LANG_JAPANESE, LANG_ENGLISH, LANG_JAPANESE }) {
		// The user left it in the screen's bottom right corner.
		dialog->Lock();
		dialog->MoveTo(screen.right - dialog->Bounds().Width(),
			screen.bottom - dialog->Bounds().Height());
		const float before = dialog->Bounds().Width();
		dialog->Unlock();

		gxPref.fLang = lang;
		Command(kLanguageChanged);
		const BRect frame = Screen().FrameOf(dialog);
		widest = std::max(widest, frame.Width() - before);
		EXPECT_LE(frame.right, screen.right) << lang;
		EXPECT_LE(frame.bottom, screen.bottom) << lang;
		EXPECT_GE(frame.left, 0) << lang;
	}
	// One of the switches did widen it.
	EXPECT_GT(widest, 0);
}


TEST_F(TCPelkoAppTest, StoredLanguageWithoutACatalogGetsTheBuiltInOne)
{
	for (TLang lang : { TLang(2), TLang(31), TLang(32), TLang(-1),
			TLang(1 << 30) }) {
		SCOPED_TRACE(lang);
		gxPref.fLang = lang;
		Start();
		// No catalog alert: the built-in catalog loads as it is.
		EXPECT_EQ(Screen().FindWindow("Title"), nullptr);
		EXPECT_EQ(Screen().TitleOf(fMainWin), "みっぷるとんぺるこぉ");
		Quit();
	}
}


TEST_F(TCPelkoAppTest, TheMakersPageGoesToTheOpener)
{
	Start();
	RecordingOpener opener;
	Command('_jaw');
	ASSERT_TRUE(opener.WaitUntilRan());
	EXPECT_EQ(opener.Argument(), gcAuthorWebURL);
	EXPECT_EQ(std::string(gcAuthorWebURL).rfind("https://www.example.com/", 0),
		0u);
}


// The help document lies beside the program (build/CPelko.htm, opened by
// the desktop test of the program); beside this test program there is
// none. Each failure names what could not be shown.
TEST_F(TCPelkoAppTest, FailuresNameTheHelpDocumentOrThePage)
{
	Start();
	RecordingOpener failingOpener(1);
	const struct { uint32 what; std::string text; } cases[] = {
		{ '_hlp', "Could not show the help:\n" },
		{ '_jaw', std::string("Could not show the page:\n") + gcAuthorWebURL },
	};
	for (const auto& c : cases) {
		const AlertSeen seen = AnswerAlert([&] { Command(c.what); });
		EXPECT_EQ(seen.text, std::string(gxLLM.Msg(kMsgAlertHead)) + "\n\n"
			+ c.text + (c.what == '_hlp' ? seen.text.substr(
				seen.text.rfind('\n') + 1) : "")) << seen.text;
		if (c.what == '_hlp') {
			EXPECT_NE(seen.text.find("/CPelko.htm"), std::string::npos)
				<< seen.text;
		}
	}
	EXPECT_TRUE(std::filesystem::exists(std::string(PELKO_BINARY_DIR)
		+ "/CPelko.htm"));
}


TEST_F(TCPelkoAppTest, QuitLeavesEverySettingsFile)
{
	Start();
	Command(CPELKO_MENU_PREF);
	fMainWin->Lock();
	fMainWin->MoveTo(60, 90);
	const BRect frame = fMainWin->Frame();
	fMainWin->Unlock();
	EXPECT_TRUE(quit_app(fApp, &fLoop)) << "the quit itself saves";
	fApp = nullptr;

	EXPECT_EQ(gxExitState.fFrame, frame);
	for (const char* name : { gcExitStatesFile, gcPrefsFile, gcMRUProjFile })
		EXPECT_TRUE(std::filesystem::exists(settings_file(name))) << name;
	gxExitState.fFrame = BRect();
	load_global();
	// The place comes back; the window makes its size itself.
	EXPECT_EQ(gxExitState.fFrame.LeftTop(), frame.LeftTop());
}
