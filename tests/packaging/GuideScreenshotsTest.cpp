// The pictures of the user guide: a first project in the main window, step
// by step, in English and in Japanese, saved as
// tests/screenshots/guide-<language>-<step>.png of the build. The build's
// guide_screenshots target copies them into docs/images/ of the tree.
#include "common/TestSupport.h"
#include "lang/CPelkoMsgIDs.h"
#include "lib/AlertTestSupport.h"
#include "mainwin/TCPelkoView.h"
#include "mainwin/TCPelkoWin.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "settings/CPelkoGlobals.h"

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace pelko_test;

namespace {

class GuideScreenshotsTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		gxPref.fAutoFill = true;
		gxExitState.fFrame = BRect(40, 40, 100, 100);
		gxExitState.fProjMsg.MakeEmpty();
		std::filesystem::remove_all("/tmp/pelko-guide");
		fAppThread = std::thread([this] { fApp.Run(); });
	}

	void TearDown() override
	{
		fApp.PostMessage(B_QUIT_REQUESTED);
		fAppThread.join();
		std::filesystem::remove_all("/tmp/pelko-guide");
	}

	void Load(TLang lang)
	{
		const std::string folder = std::string(PELKO_BINARY_DIR) + "/";
		ASSERT_TRUE(lang == LANG_ENGLISH
			? gxLLM.Load(folder.c_str(), "CPelko_Eng.llm") : gxLLM.Load("", ""));
		gxPref.fLang = lang;
	}

	// The pictures show their paths: a folder of a fixed, plain name keeps
	// them the same from one build to the next.
	std::string MakeFile(const std::string& name, const std::string& data)
	{
		std::filesystem::create_directories(kFolder);
		const std::string path = kFolder + "/" + name;
		WriteFile(path, data);
		return path;
	}

	const std::string kFolder = "/tmp/pelko-guide/Pictures";

	BApplication	fApp{"application/x-vnd.Pelko-GuideScreenshots"};
	std::thread		fAppThread;
	ScopedConfigHome fConfig;
};

}	// namespace


TEST_F(GuideScreenshotsTest, AFirstProjectStepByStep)
{
	const std::vector<std::string> pictures = {
		MakeFile("sunrise.png", "\x89PNG\r\n\x1a\nsunrise"),
		MakeFile("harbour.jpg", "\xff\xd8\xff harbour"),
		MakeFile("lighthouse.gif", "GIF89a lighthouse")};
	struct Language {
		TLang		lang;
		const char*	name;
	};
	for (const Language& language : {Language{LANG_ENGLISH, "en"},
			Language{LANG_JAPANESE, "ja"}}) {
		SCOPED_TRACE(language.name);
		Load(language.lang);
		// Each language starts afresh, not from the last window's project.
		gxExitState.fProjMsg.MakeEmpty();
		const std::string prefix = std::string("guide-") + language.name + "-";
		TCPelkoWin* window = new TCPelkoWin(gxExitState.fFrame);
		window->Show();
		Screen().WaitUntilIdle(window);
		TCPelkoView* view = window->MainView();
		SaveScreenshot(window, (prefix + "1-empty").c_str());

		// Pictures dropped from a file manager onto the list.
		std::vector<entry_ref> refs;
		for (const std::string& path : pictures) {
			entry_ref ref;
			ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
			refs.push_back(ref);
		}
		Screen().DropFiles(CenterOf(view->FindView("LViewSrc")), refs);
		Screen().WaitUntilIdle(window);
		window->Lock();
		EXPECT_EQ(dynamic_cast<BListView*>(view->FindView("LViewSrc"))
			->CountItems(), 3);
		window->Unlock();
		SaveScreenshot(window, (prefix + "2-pictures").c_str());

		// The destination and the project's name typed in.
		window->Lock();
		dynamic_cast<BTextControl*>(view->FindView("TxtCtrlDest"))
			->SetText((kFolder + "/pictures.rsrc").c_str());
		dynamic_cast<BTextControl*>(view->FindView("TxtCtrlProjName"))
			->SetText(language.lang == LANG_ENGLISH
			? "Harbour pictures" : "港の画像");
		window->Unlock();
		Screen().WaitUntilIdle(window);
		SaveScreenshot(window, (prefix + "3-destination").c_str());

		// Go, and what it answers.
		const BPoint go = CenterOf(view->FindView("ButtonGo"));
		std::thread clicker([go] { Screen().Click(go); });
		BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow("Title"));
		ASSERT_NE(alert, nullptr);
		Screen().WaitUntilIdle(alert);
		alert->Lock();
		const std::string text = alert->TextView()->Text();
		BButton* ok = alert->ButtonAt(0);
		alert->Unlock();
		EXPECT_NE(text.find(gxLLM.Msg(kMsgRsrcMade)), std::string::npos)
			<< text;
		SaveScreenshot(alert, (prefix + "4-done").c_str());
		Screen().Click(CenterOf(ok));
		clicker.join();
		Screen().WaitUntilIdle(window);

		if (window->Lock())
			window->Quit();
	}
}
