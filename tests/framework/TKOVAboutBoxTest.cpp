// The About box as the application uses it: filled with the catalog's
// name and rights notice line, titled and labelled in the interface
// language, hidden by every key and button that closes it, and showing
// the application's icon.
#include "framework/TKOVAboutWin.h"

#include "lang/CPelkoMsgIDs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <OS.h>
#include <StringView.h>

#include "settings/CPelkoDefs.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/TKOVAboutView.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const char kName[] = "みっぷるとんぺるこぉ";
// The colour of the dialog where nothing is drawn on it. The test without an icon expects exactly
// this value, and the screenshot test takes a pixel of some other colour as the sign that the icon
// was drawn.
const uint32 kDialogBackground = 0xd8d8d8;


// Open() comes first in each test, since the other helpers use fWindow. The window belongs to
// fScope; fWindow and fOK are plain pointers into it and are stale once fScope is reset. The
// window has a thread of its own, so the helpers lock it before they read its state.
class TKOVAboutBoxTest : public ::testing::Test {
protected:
	void Open(TLang language)
	{
		fWindow = new TKOVAboutWin(BRect(80, 90, 400, 300), language, NULL);
		fScope.reset(new ScopedWindow<TKOVAboutWin>(fWindow));
		fWindow->SetPos(true, BPoint(80, 110));
		fOK = dynamic_cast<BButton*>(fWindow->FindView("ButtonOK"));
		ASSERT_NE(fOK, nullptr);
	}

	void TearDown() override { fScope.reset(); }

	// Waiting until the window is idle lets the checks that follow see the box after it has been
	// shown and drawn.
	void Appear()
	{
		fWindow->Appear();
		Screen().WaitUntilIdle(fWindow);
	}

	std::string Title()
	{
		fWindow->Lock();
		// Copied while the lock is held, so that the caller can compare the text after the window
		// is free to change its title.
		const std::string title = fWindow->Title();
		fWindow->Unlock();
		return title;
	}

	std::string OKLabel()
	{
		fWindow->Lock();
		const std::string label = fOK->Label() != nullptr ? fOK->Label() : "";
		fWindow->Unlock();
		return label;
	}

	bool Hidden()
	{
		fWindow->Lock();
		const bool hidden = fWindow->IsHidden();
		fWindow->Unlock();
		return hidden;
	}

	std::string Text(const char* viewName)
	{
		fWindow->Lock();
		BStringView* view
			= dynamic_cast<BStringView*>(fWindow->FindView(viewName));
		// A missing view or text becomes "(none)", so the comparison fails with a readable value
		// instead of building a string from a null pointer.
		const std::string text = view != nullptr && view->Text() != nullptr
			? view->Text() : "(none)";
		fWindow->Unlock();
		return text;
	}

	TKOVAboutWin*	fWindow = nullptr;
	BButton*		fOK = nullptr;
	std::unique_ptr<ScopedWindow<TKOVAboutWin>> fScope;
};

}	// namespace


TEST_F(TKOVAboutBoxTest, TitleAndButtonFollowTheLanguage)
{
	Open(0);
	// The Japanese title is the name followed by a fixed ending, so without a name only the ending
	// shows. The English title puts the name last, after "About ".
	EXPECT_EQ(Title(), "のバージョン情報") << "no name yet";
	EXPECT_TRUE(fWindow->SetAppInfo(kName, "Ver 2.40", "Copyright"));
	EXPECT_EQ(Title(), std::string(kName) + "のバージョン情報");
	EXPECT_EQ(OKLabel(), "ＯＫ");
	EXPECT_EQ(Text("StrViewAppName"), kName);
	EXPECT_EQ(Text("StrViewAppVer"), "Ver 2.40");
	EXPECT_EQ(Text("StrViewCright"), "Copyright");

	Appear();
	EXPECT_TRUE(fWindow->SetLanguage(1)) << "while the box is open";
	EXPECT_EQ(Title(), std::string("About ") + kName);
	EXPECT_EQ(OKLabel(), "OK");

	fWindow->Lock();
	// A title of the test's own serves as a marker: had the repeated SetLanguage(1) built the
	// title again, the marker would be gone.
	fWindow->SetTitle("moved on");
	fWindow->Unlock();
	EXPECT_FALSE(fWindow->SetLanguage(1)) << "the language shown";
	EXPECT_EQ(Title(), "moved on") << "changes nothing";

	// 7 differs from the language shown, so the call counts as a change and returns true although
	// there are no texts for it. Going back to 0 afterwards shows that the name survived the empty
	// title.
	EXPECT_TRUE(fWindow->SetLanguage(7));
	EXPECT_EQ(Title(), "") << "no title for an unknown language";
	EXPECT_EQ(OKLabel(), "OK") << "the label stays";
	EXPECT_TRUE(fWindow->SetLanguage(0));
	EXPECT_EQ(Title(), std::string(kName) + "のバージョン情報");
	EXPECT_EQ(OKLabel(), "ＯＫ");
}


TEST_F(TKOVAboutBoxTest, EveryWayOfClosingOnlyHides)
{
	// Opened in English because Control+O needs the label "OK"; the Japanese label is in
	// full-width letters.
	Open(1);
	fWindow->SetAppInfo("Mippleton Pelko", "Ver 2.40", "Copyright");
	Appear();
	const struct {
		const char*	what;
		char		key;
		uint32		modifiers;
	} keys[] = {
		{ "Escape", B_ESCAPE, 0 },
		{ "Control+O", 'o', B_CONTROL_KEY },
		{ "Enter", B_ENTER, 0 },
	};
	for (const auto& k : keys) {
		Screen().TypeChar(k.key, k.modifiers);
		// The key is handled on the window's thread, so the result can be read only after that
		// thread has caught up.
		Screen().WaitUntilIdle(fWindow);
		EXPECT_TRUE(Hidden()) << k.what;
		// Showing the same window again for the next key also proves that the last one did not
		// destroy it.
		Appear();
		EXPECT_FALSE(Hidden()) << k.what;
	}

	Screen().CloseWindow(fWindow);
	ASSERT_TRUE(Screen().WaitUntilIdle(fWindow));
	EXPECT_TRUE(Hidden());
	thread_info info;
	// The thread can be looked up only while it exists, so success here means that the close
	// request hid the window and did not end it.
	ASSERT_EQ(get_thread_info(fWindow->Thread(), &info), B_OK);
	EXPECT_EQ(info.priority, B_LOW_PRIORITY) << "a hidden dialog's thread";
	Appear();
	ASSERT_EQ(get_thread_info(fWindow->Thread(), &info), B_OK);
	EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
	EXPECT_EQ(Title(), "About Mippleton Pelko") << "reopened unchanged";
	EXPECT_EQ(Text("StrViewAppName"), "Mippleton Pelko");
	EXPECT_EQ(OKLabel(), "OK");
}


TEST_F(TKOVAboutBoxTest, WithoutAnIconTheBackgroundShows)
{
	// The case needs a process without an application object, so a BApplication left behind by
	// another test must stop it here.
	ASSERT_EQ(be_app, nullptr);
	Open(0);
	Appear();
	uint32 rgb = 0;
	// The point lies near the middle of the square from 10 to 41 that the screenshot test searches
	// for the icon.
	ASSERT_TRUE(Screen().PixelAt(fWindow, BPoint(25, 25), &rgb));
	EXPECT_EQ(rgb, kDialogBackground);
}


TEST_F(TKOVAboutBoxTest, ScreenshotsInBothLanguagesWithTheIcon)
{
	// The application's own signature: its icon comes from the resources
	// attached to this test program.
	BApplication app(gcSignature);
	for (TLang language : { 0, 1 }) {
		std::unique_ptr<TCPelkoLLM> catalog = LoadCatalog(language);
		if (catalog == nullptr)
			GTEST_SKIP() << "catalog " << language << " cannot be loaded";
		Open(language);
		fWindow->SetAppInfo(catalog->Msg(kMsgAppName), gcAppVer, catalog->Msg(kMsgCright));
		Appear();
		SaveScreenshot(fWindow, language == 0
			? "about_box_japanese" : "about_box_english");

		bool iconDrawn = false;
		// Both ends count, so this covers 32 by 32 points, the size of a large icon. The flag is
		// in both loop conditions, which ends the search at the first pixel that differs.
		for (float x = 10; x <= 41 && !iconDrawn; x++) {
			for (float y = 10; y <= 41 && !iconDrawn; y++) {
				// Set again for each point, so that a pixel that cannot be read counts as
				// background and not as icon.
				uint32 rgb = kDialogBackground;
				Screen().PixelAt(fWindow, BPoint(x, y), &rgb);
				iconDrawn = rgb != kDialogBackground;
			}
		}
		EXPECT_TRUE(iconDrawn) << "the application's large icon";

		// Every text fits its view.
		fWindow->Lock();
		for (const char* name : { "StrViewAppName", "StrViewAppVer",
				"StrViewCright" }) {
			BStringView* view
				= dynamic_cast<BStringView*>(fWindow->FindView(name));
			ASSERT_NE(view, nullptr);
			EXPECT_LE(view->StringWidth(view->Text()), view->Bounds().Width())
				<< name;
			font_height height;
			view->GetFontHeight(&height);
			// A height in bounds is one less than the number of pixel rows, hence the 1 on the
			// right. An ascent of 11 and a descent of 3, for example, ask for 15 rows, which a
			// view with a bounds height of 14 just gives.
			EXPECT_LE(height.ascent + height.descent + 1,
				view->Bounds().Height() + 1)
				<< name << ": descenders must not be cut";
		}
		fWindow->Unlock();
		// The window has to go while the catalog and the application, both locals of this test,
		// still exist; TearDown() would run only after the application is gone.
		fScope.reset();
	}
}
