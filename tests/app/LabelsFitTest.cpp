// Every text of every window of the program is drawn whole inside its
// frame: the main window, the three dialogs, the two file panels and the
// alerts the program shows (the catalog's own failure among them), in both
// languages and at one and two pixels a unit. The frame would cut a text
// unseen, so the ink of each string is found where it would fall unclipped
// (TextInkProbe) and compared with the part of its view that shows.
#include "app/TCPelkoApp.h"

#include <AppDefs.h>
#include <Button.h>
#include <FilePanel.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <TextControl.h>
#include <TextInkProbe.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppTestSupport.h"
#include "common/TestSupport.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/AlertTestSupport.h"
#include "lib/OpenerTestSupport.h"
#include "mainwin/TCPelkoView.h"
#include "mainwin/TCPelkoWin.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "settings/CPelkoDefs.h"
#include "settings/CPelkoGlobals.h"

using namespace pelko_test;
using BPrivate::TextInk;
using BPrivate::TextInkProbe;

namespace {

std::string
describe(const TextInk& ink)
{
	std::ostringstream out;
	out << "\"" << ink.text << "\" in " << ink.view << " of " << ink.root
		<< ": frame " << ink.frame.left << "," << ink.frame.top << " - "
		<< ink.frame.right << "," << ink.frame.bottom << ", ink "
		<< ink.ink.left << "," << ink.ink.top << " - " << ink.ink.right << ","
		<< ink.ink.bottom;
	return out.str();
}


class LabelsFitTest : public testing::TestWithParam<int32> {
protected:
	void SetUp() override
	{
		ASSERT_EQ(Screen().SetScale(GetParam()), B_OK);
		gxExitState.fFrame = BRect(5, 25, 100, 100);
		gxExitState.fProjMsg.MakeEmpty();
		gxPref.fAutoFill = true;
	}

	void TearDown() override
	{
		if (fApp != nullptr)
			quit_app(fApp, &fLoop);
		Screen().SetScale(1);
	}

	void Command(uint32 what)
	{
		BMessage reply;
		BMessage message(what);
		ASSERT_EQ(BMessenger(fApp).SendMessage(&message, &reply), B_OK);
		Screen().WaitUntilAllIdle();
	}

	// Posted, as a menu item sends it.
	void ToMainWindow(uint32 what)
	{
		fMainWin->PostMessage(what);
		Screen().WaitUntilAllIdle();
	}

	void ClickGo()
	{
		fMainWin->Lock();
		const BPoint go = CenterOf(fMainWin->FindView("ButtonGo"));
		fMainWin->Unlock();
		// The alert that answers is waited for by the one who answers it.
		Screen().Click(go);
	}

	// Answers the alert that call brings up, and returns once it is gone:
	// the next alert is not taken for it.
	template<typename Call>
	bool Answer(Call&& call)
	{
		const bool shown = AnswerAlert(std::forward<Call>(call)).shown;
		while (BLooper* alert = Screen().FindWindow("Title")) {
			if (!Screen().IsVisible(alert) || !Screen().WaitUntilIdle(alert))
				break;
		}
		Screen().WaitUntilAllIdle();
		return shown;
	}

	void SetDestination(const std::string& path)
	{
		fMainWin->Lock();
		dynamic_cast<BTextControl*>(fMainWin->FindView("TxtCtrlDest"))
			->SetText(path.c_str());
		fMainWin->Unlock();
	}

	// Each menu of the menu bar opened (its popup drawn) and closed by a
	// click beside it.
	void OpenEveryMenu()
	{
		BMenuBar* bar = fMainWin->MenuBar();
		fMainWin->Lock();
		const int32 count = bar->CountItems();
		fMainWin->Unlock();
		for (int32 i = 0; i < count; i++) {
			fMainWin->Lock();
			const BRect frame = bar->ItemAt(i)->Frame();
			BMenu* menu = bar->SubmenuAt(i);
			const std::string title = menu->Name();
			for (int32 j = 0; j < menu->CountItems(); j++) {
				const char* label = menu->ItemAt(j)->Label();
				if (label != nullptr && label[0] != '\0') {
					fMenuItems.push_back(label);
					break;
				}
			}
			const BPoint point = ScreenPoint(bar, BPoint(frame.left + 10,
				std::floor((frame.top + frame.bottom) / 2)));
			fMainWin->Unlock();
			Screen().Click(point);
			BLooper* popup = Screen().WaitForWindow(title.c_str());
			ASSERT_NE(popup, nullptr) << title;
			// The bar's press handled to its end: the session holds the
			// pointer.
			Screen().WaitUntilIdle(fMainWin);
			Screen().WaitUntilAllIdle();
			// The menu's session takes the click on a window of its own,
			// hides the popup, closes it and tells the bar.
			Screen().Click(BPoint(1000, 740));
			Screen().WaitUntilAllIdle();
			Screen().WaitUntilIdle(fMainWin);
			EXPECT_FALSE(Screen().IsVisible(popup)) << title;
		}
	}

	// Every window the program shows in its language: the main window, the
	// dialogs, the panels, the alerts of Go, of the history and of help.
	void ShowEveryWindow()
	{
		gxExitState.fProjMsg.MakeEmpty();
		fApp = start_app(&fLoop);
		fMainWin = fApp->MainWin();
		EXPECT_TRUE(Answer([&] { ClickGo(); }));
		fMainWin->Lock();
		dynamic_cast<BTextControl*>(fMainWin->FindView("TxtCtrlSrc"))
			->SetText(fImage.c_str());
		fMainWin->Unlock();
		Screen().WaitUntilIdle(fMainWin);
		Screen().TypeChar('a', B_CONTROL_KEY);
		Screen().WaitUntilIdle(fMainWin);
		EXPECT_TRUE(Answer([&] { ClickGo(); }));
		SetDestination(fFolder.Join("missing/out.rsrc"));
		EXPECT_TRUE(Answer([&] { ClickGo(); }));
		SetDestination(fFolder.Join("out.rsrc"));
		EXPECT_TRUE(Answer([&] { ClickGo(); }));
		EXPECT_TRUE(Answer([&] {
			fMainWin->PostMessage(CPELKO_DEL_ALL_MRUPP);
		}));
		RecordingOpener failingOpener(1);
		EXPECT_TRUE(Answer([&] { Command('_hlp'); }));
		OpenEveryMenu();
		for (uint32 what : { uint32(CPELKO_MENU_PREF),
				uint32(CPELKO_MENU_RANGE_ID), uint32(B_ABOUT_REQUESTED) }) {
			Command(what);
		}
		ToMainWindow('rfsr');
		ToMainWindow('rfds');
		quit_app(fApp, &fLoop);
		fApp = nullptr;
	}

	// Draws the windows and returns every string they drew.
	std::vector<TextInk> Drawn(const std::function<void()>& show)
	{
		TextInkProbe probe;
		show();
		return probe.Take();
	}

	void ExpectAllFit(const std::vector<TextInk>& drawn,
		const std::vector<std::string>& mustInclude)
	{
		for (const TextInk& ink : drawn)
			EXPECT_TRUE(ink.scrolls || ink.Fits()) << describe(ink);
		// The path under test ran: the texts were drawn and measured (a
		// long one maybe wrapped, so its first line is enough).
		for (const std::string& text : mustInclude) {
			bool found = false;
			for (const TextInk& ink : drawn) {
				found = found || (ink.ink.IsValid() && !ink.text.empty()
					&& (text.find(ink.text) == 0 || ink.text.find(text) == 0));
			}
			EXPECT_TRUE(found) << "never drawn: " << text;
		}
		for (const std::string& item : fMenuItems) {
			bool found = false;
			for (const TextInk& ink : drawn) {
				found = found || (ink.root == "_menu_" && ink.text == item
					&& ink.ink.IsValid());
			}
			EXPECT_TRUE(found) << "the menu item never drawn: " << item;
		}
		fMenuItems.clear();
	}

	ScopedConfigHome	fConfig;
	ScopedTempDir		fFolder;
	const std::string	fImage = fFolder.Join("sunrise.png");
	// The first item of each menu opened.
	std::vector<std::string> fMenuItems;
	TCPelkoApp*			fApp = nullptr;
	TCPelkoWin*			fMainWin = nullptr;
	std::thread			fLoop;
};

}	// namespace


TEST_P(LabelsFitTest, EveryTextOfEveryWindowFitsItsFrame)
{
	WriteFile(fImage, "\x89PNG\r\n\x1a\nsunrise");
	gxAppPrivacy.AnaExePath(PELKO_BINARY_DIR "/CPelko");
	for (TLang lang : { LANG_ENGLISH, LANG_JAPANESE }) {
		SCOPED_TRACE(lang);
		gxPref.fLang = lang;
		const std::vector<TextInk> drawn = Drawn([&] { ShowEveryWindow(); });
		const std::string count = gxLLM.Msg(kMsgSrcCount);
		ExpectAllFit(drawn, { count.substr(0, count.find('%')),
			gxLLM.Msg(kMsgNoSrc), gxLLM.Msg(kMsgNoDest),
			gxLLM.Msg(kMsgAlertHead), gxLLM.Msg(kMsgRsrcMade) });
	}
}


TEST_P(LabelsFitTest, TheCatalogFailureAlertFits)
{
	// English without its catalog file, and a Japanese catalog that is
	// not where it is looked for.
	const char* const missing[] = { "missing.llm", "missing.llm" };
	for (TLang lang : { LANG_ENGLISH, LANG_JAPANESE }) {
		SCOPED_TRACE(lang);
		TLLM catalog;
		std::string text;
		const std::vector<TextInk> drawn = Drawn([&] {
			text = AnswerAlert([&] {
				catalog.Load(fFolder.Path().c_str(), missing, lang);
			}).text;
		});
		ASSERT_FALSE(text.empty());
		ExpectAllFit(drawn, { text.substr(text.rfind('\n') + 1) });
	}
}


INSTANTIATE_TEST_SUITE_P(Scales, LabelsFitTest, testing::Values(1, 2));
