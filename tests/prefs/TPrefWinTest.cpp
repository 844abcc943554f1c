// The preferences dialog on the headless display, in both languages:
// its layout and labels, OK, Cancel and the close box against gxPref and
// the one '_lgc' a language change sends, its keys, and relabelling from
// the application's thread while the window draws. The test program
// carries the application's resources (the built-in catalog).
#include "prefs/TPrefWin.h"

#include "lang/CPelkoMsgIDs.h"
#include "settings/CPelkoGlobals.h"

#include <Application.h>
#include <Box.h>
#include <Path.h>
#include <Roster.h>
#include <Button.h>
#include <CheckBox.h>
#include <RadioButton.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"
#include "lib/AlertTestSupport.h"
#include "lib/OpenerTestSupport.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

// Rectangles as people read them in failure messages.
void
PrintTo(const BRect& rect, std::ostream* out)
{
	*out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right
		<< ", " << rect.bottom << ")";
}

namespace {

const uint32 kLanguageChanged = '_lgc';
const uint32 kSync = 'sync';


// The application the dialog tells of a language change, run on a thread
// of its own; it counts what it is sent.
class RecordingApp : public BApplication {
public:
	RecordingApp()
		:
		BApplication("application/x-vnd.Pelko-TPrefWinTest")
	{
	}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWhats.push_back(message->what);
		// The language as the application reads it on the change.
		if (message->what == kLanguageChanged)
			fLanguageSeen = gxPref.fLang;
		fChanged.notify_all();
	}

	TLang LanguageSeen()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fLanguageSeen;
	}

	int Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return int(std::count(fWhats.begin(), fWhats.end(), what));
	}

	// Everything sent to the application before this call has been
	// handled once it returns.
	bool Sync()
	{
		const int before = Count(kSync);
		PostMessage(kSync);
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, std::chrono::seconds(10), [&] {
			return int(std::count(fWhats.begin(), fWhats.end(), kSync))
				> before;
		});
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<uint32>		fWhats;
	TLang					fLanguageSeen = -1;
};


void
load_catalog(TLang lang)
{
	if (lang == LANG_ENGLISH)
		ASSERT_TRUE(gxLLM.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
	else
		ASSERT_TRUE(gxLLM.Load("", ""));
}


class TPrefWinTest : public testing::Test {
protected:
	void SetUp() override
	{
		gxPref.fAutoFill = true;
		gxPref.fLang = LANG_JAPANESE;
		load_catalog(LANG_JAPANESE);
		fAppThread = std::thread([this] { fApp.Run(); });
	}

	void TearDown() override
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		fApp.Quit();
		fAppThread.join();
	}

	// The dialog as the application opens it, shown and drawn.
	TPrefWin* Open(TLang lang)
	{
		fWindow = new TPrefWin(BRect(100, 120, 400, 300), lang);
		fWindow->SetPos(true, BPoint(100, 120));
		fWindow->SetTarget(&fApp);
		fWindow->Appear();
		Screen().WaitUntilIdle(fWindow);
		return fWindow;
	}

	template<typename Control>
	Control* Child(const char* name)
	{
		Control* control = dynamic_cast<Control*>(fWindow->FindView(name));
		EXPECT_NE(control, nullptr) << name;
		return control;
	}

	// Whether the middle of a check box's or radio button's mark is drawn
	// dark, as the tick and the dot are, on the light face of an empty
	// mark.
	bool MarkDrawnOn(const char* name)
	{
		fWindow->Lock();
		BView* view = fWindow->FindView(name);
		const float height = view != nullptr ? view->Bounds().Height() : 0;
		fWindow->Unlock();
		if (view == nullptr)
			return false;
		const uint32 rgb = PixelOf(view,
			BPoint(7, std::floor((height - 12) / 2) + 6));
		EXPECT_TRUE((rgb & 0xff) < 0x40 || (rgb & 0xff) > 0xc0) << name;
		return (rgb & 0xff) < 0x40;
	}

	int32 ValueOf(const char* name)
	{
		fWindow->Lock();
		const int32 value = Child<BControl>(name)->Value();
		fWindow->Unlock();
		return value;
	}

	std::string LabelOf(const char* name)
	{
		fWindow->Lock();
		const char* label = Child<BControl>(name)->Label();
		const std::string text = label != nullptr ? label : "(none)";
		fWindow->Unlock();
		return text;
	}

	void ClickOn(const char* name)
	{
		Screen().Click(CenterOf(fWindow->FindView(name)));
		Screen().WaitUntilIdle(fWindow);
	}

	void TypeControl(char letter)
	{
		Screen().TypeChar(letter, B_CONTROL_KEY);
		Screen().WaitUntilIdle(fWindow);
	}

	void Type(char c)
	{
		Screen().TypeChar(c, 0);
		Screen().WaitUntilIdle(fWindow);
	}

	bool IsShown() { return Screen().IsVisible(fWindow); }

	RecordingApp		fApp;
	std::thread			fAppThread;
	TPrefWin*			fWindow = nullptr;
};


const char* const kChildNames[] = {"BoxLang", "CBoxAutoFillIn", "ButtonOK",
	"ButtonCancel", "ButtonHelp"};

}	// namespace


TEST_F(TPrefWinTest, JapaneseLabelsFittedWithNothingCovered)
{
	Open(LANG_JAPANESE);
	EXPECT_EQ(Screen().TitleOf(fWindow), "環境設定");

	fWindow->Lock();
	BView* view = fWindow->FindView("PrefView");
	ASSERT_NE(view, nullptr);
	ASSERT_EQ(view->CountChildren(), 5);
	for (int32 i = 0; i < view->CountChildren(); i++)
		EXPECT_STREQ(view->ChildAt(i)->Name(), kChildNames[i]);
	BBox* box = Child<BBox>("BoxLang");
	EXPECT_STREQ(box->Label(), "言語");
	ASSERT_EQ(box->CountChildren(), 2);
	EXPECT_STREQ(box->ChildAt(0)->Name(), "RButtonJpn");
	EXPECT_STREQ(box->ChildAt(1)->Name(), "RButtonEng");
	EXPECT_EQ(fWindow->DefaultButton(), Child<BButton>("ButtonOK"));
	EXPECT_EQ(fWindow->CurrentFocus(), fWindow->FindView("CBoxAutoFillIn"));

	// Check box and radio buttons are exactly as wide as their labels.
	struct Fitted { const char* name; const char* label; BPoint leftTop; };
	for (const Fitted& f : {
			Fitted{"CBoxAutoFillIn", "A・リソースＩＤとリソース名を自動記入",
				BPoint(10, 10)},
			Fitted{"RButtonJpn", "J・日本語 (Japanese)", BPoint(10, 15)},
			Fitted{"RButtonEng", "E・英語 (English)", BPoint(10, 35)}}) {
		BControl* control = Child<BControl>(f.name);
		EXPECT_STREQ(control->Label(), f.label);
		EXPECT_EQ(control->Frame().LeftTop(), f.leftTop) << f.name;
		EXPECT_EQ(control->Frame().Width(),
			std::ceil(control->StringWidth(f.label)) + 22) << f.name;
		if (control->Parent() == box) {
			EXPECT_LT(control->Frame().right, box->Bounds().right) << f.name;
		}
	}

	// The buttons keep their size and order, in a column right of every
	// label, 10 pixels from the window's right edge.
	const BRect checkBox = Child<BView>("CBoxAutoFillIn")->Frame();
	const float left = Child<BView>("ButtonOK")->Frame().left;
	EXPECT_GE(left, 245);
	EXPECT_GT(left, checkBox.right);
	EXPECT_GT(left, box->Frame().right);
	struct Button { const char* name; float top; const char* label; };
	for (const Button& b : {Button{"ButtonOK", 10, "ＯＫ"},
			Button{"ButtonCancel", 45, "キャンセル"},
			Button{"ButtonHelp", 75, "F1・ヘルプ"}}) {
		EXPECT_EQ(Child<BButton>(b.name)->Frame(),
			BRect(left, b.top, left + 70, b.top + 24)) << b.name;
		EXPECT_STREQ(Child<BButton>(b.name)->Label(), b.label) << b.name;
	}
	EXPECT_EQ(view->Frame(), BRect(0, 0, left + 80, 110));
	fWindow->Unlock();
	EXPECT_EQ(fWindow->Frame(), BRect(100, 120, 100 + left + 80, 230));

	SaveScreenshot(fWindow, "TPrefWinTest-Japanese");
	EXPECT_EQ(MarkDrawnOn("CBoxAutoFillIn"), bool(gxPref.fAutoFill));
	EXPECT_TRUE(MarkDrawnOn("RButtonJpn"));
	EXPECT_FALSE(MarkDrawnOn("RButtonEng"));
}


TEST_F(TPrefWinTest, EnglishLabelsInTheDesignLayout)
{
	gxPref.fLang = LANG_ENGLISH;
	load_catalog(LANG_ENGLISH);
	Open(LANG_ENGLISH);
	EXPECT_EQ(Screen().TitleOf(fWindow), "Preferences");
	EXPECT_EQ(fWindow->Frame(), BRect(100, 120, 425, 230));

	struct Expected { const char* name; BRect frame; const char* label; };
	const Expected expected[] = {
		{"CBoxAutoFillIn", BRect(), "Auto-fill resource IDs and names"},
		{"RButtonJpn", BRect(), "Japanese (日本語)"},
		{"RButtonEng", BRect(), "English"},
		{"ButtonOK", BRect(245, 10, 315, 34), "OK"},
		{"ButtonCancel", BRect(245, 45, 315, 69), "Cancel"},
		{"ButtonHelp", BRect(245, 75, 315, 99), "Help"},
	};
	fWindow->Lock();
	for (const Expected& e : expected) {
		BControl* control = Child<BControl>(e.name);
		EXPECT_STREQ(control->Label(), e.label);
		if (e.frame.IsValid()) {
			EXPECT_EQ(control->Frame(), e.frame) << e.name;
		} else {
			EXPECT_EQ(control->Frame().Width(),
				std::ceil(control->StringWidth(e.label)) + 22) << e.name;
		}
	}
	EXPECT_STREQ(Child<BBox>("BoxLang")->Label(), "Language");
	EXPECT_EQ(Child<BBox>("BoxLang")->Frame(), BRect(9, 41, 209, 101));
	EXPECT_EQ(Child<BControl>("RButtonEng")->Value(), B_CONTROL_ON);
	fWindow->Unlock();

	SaveScreenshot(fWindow, "TPrefWinTest-English");
	EXPECT_EQ(MarkDrawnOn("CBoxAutoFillIn"), bool(gxPref.fAutoFill));
	EXPECT_FALSE(MarkDrawnOn("RButtonJpn"));
	EXPECT_TRUE(MarkDrawnOn("RButtonEng"));
}


TEST_F(TPrefWinTest, ControlsShowThePreferences)
{
	struct Case { bool autoFill; TLang lang; int32 jpn; int32 eng; };
	for (Case c : {Case{false, LANG_JAPANESE, 1, 0},
			Case{true, LANG_ENGLISH, 0, 1},
			Case{true, 7, 0, 0}, Case{false, -1, 0, 0}}) {
		gxPref.fAutoFill = c.autoFill;
		gxPref.fLang = c.lang;
		Open(LANG_JAPANESE);
		EXPECT_EQ(ValueOf("CBoxAutoFillIn"), c.autoFill ? 1 : 0) << c.lang;
		EXPECT_EQ(ValueOf("RButtonJpn"), c.jpn) << c.lang;
		EXPECT_EQ(ValueOf("RButtonEng"), c.eng) << c.lang;
		fWindow->Lock();
		fWindow->Quit();
		fWindow = nullptr;
	}
}


TEST_F(TPrefWinTest, OkWithAnotherLanguageWritesAndSendsOneChange)
{
	Open(LANG_JAPANESE);
	// The main window reads the fill-in flag on its own thread while the
	// dialog writes it.
	std::atomic<bool> done(false);
	std::thread reader([&] {
		while (!done.load()) {
			const TLang lang = gxPref.fLang;
			EXPECT_TRUE(lang == LANG_JAPANESE || lang == LANG_ENGLISH);
			(void)gxPref.fAutoFill.load();
		}
	});
	ClickOn("RButtonEng");
	ClickOn("CBoxAutoFillIn");
	ClickOn("ButtonOK");
	done = true;
	reader.join();

	EXPECT_FALSE(IsShown());
	EXPECT_EQ(gxPref.fLang, LANG_ENGLISH);
	EXPECT_FALSE(gxPref.fAutoFill);
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(kLanguageChanged), 1);
	EXPECT_EQ(fApp.LanguageSeen(), LANG_ENGLISH)
		<< "the change is told after gxPref was written";
}


TEST_F(TPrefWinTest, OkWithTheSameLanguageSendsNothing)
{
	Open(LANG_JAPANESE);
	ClickOn("CBoxAutoFillIn");
	// Enter with the focus on the check box clicks the default button.
	Type(B_ENTER);

	EXPECT_FALSE(IsShown());
	EXPECT_FALSE(gxPref.fAutoFill);
	EXPECT_EQ(gxPref.fLang, LANG_JAPANESE);
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(kLanguageChanged), 0);
}


TEST_F(TPrefWinTest, OkWithAnUnknownLanguageStoresTheSelectedOne)
{
	gxPref.fLang = 7;
	Open(LANG_JAPANESE);
	ClickOn("ButtonOK");
	EXPECT_EQ(gxPref.fLang, LANG_ENGLISH);
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(kLanguageChanged), 1);
}


TEST_F(TPrefWinTest, CancelAndEscapeShowThePreferencesAgain)
{
	for (bool byEscape : {false, true}) {
		Open(LANG_JAPANESE);
		ClickOn("RButtonEng");
		ClickOn("CBoxAutoFillIn");
		if (byEscape)
			Type(B_ESCAPE);
		else
			ClickOn("ButtonCancel");

		EXPECT_FALSE(IsShown());
		EXPECT_EQ(ValueOf("RButtonJpn"), B_CONTROL_ON);
		EXPECT_EQ(ValueOf("CBoxAutoFillIn"), B_CONTROL_ON);
		EXPECT_EQ(gxPref.fLang, LANG_JAPANESE);
		EXPECT_TRUE(gxPref.fAutoFill);
		fWindow->Lock();
		fWindow->Quit();
		fWindow = nullptr;
	}
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(kLanguageChanged), 0);
}


TEST_F(TPrefWinTest, CloseBoxKeepsTheUnappliedControls)
{
	Open(LANG_JAPANESE);
	ClickOn("RButtonEng");
	Screen().CloseWindow(fWindow);
	Screen().WaitUntilIdle(fWindow);
	EXPECT_FALSE(IsShown());
	EXPECT_EQ(gxPref.fLang, LANG_JAPANESE);

	fWindow->Appear();
	Screen().WaitUntilIdle(fWindow);
	EXPECT_TRUE(IsShown());
	EXPECT_EQ(ValueOf("RButtonEng"), B_CONTROL_ON);
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(kLanguageChanged), 0);
}


TEST_F(TPrefWinTest, ControlLettersActOnTheirControls)
{
	Open(LANG_JAPANESE);
	TypeControl('e');
	EXPECT_EQ(ValueOf("RButtonEng"), B_CONTROL_ON);
	EXPECT_EQ(ValueOf("RButtonJpn"), B_CONTROL_OFF);
	EXPECT_EQ(fWindow->CurrentFocus(), fWindow->FindView("RButtonEng"));

	// Typed again, a radio button's letter leaves it selected.
	for (int times = 1; times <= 2; times++) {
		TypeControl('j');
		EXPECT_EQ(ValueOf("RButtonJpn"), B_CONTROL_ON) << times;
		EXPECT_EQ(ValueOf("RButtonEng"), B_CONTROL_OFF) << times;
		EXPECT_EQ(fWindow->CurrentFocus(), fWindow->FindView("RButtonJpn"));
	}

	TypeControl('a');
	EXPECT_EQ(ValueOf("CBoxAutoFillIn"), B_CONTROL_OFF);
	TypeControl('a');
	EXPECT_EQ(ValueOf("CBoxAutoFillIn"), B_CONTROL_ON);

	// Nothing was applied on the way.
	EXPECT_TRUE(IsShown());
	EXPECT_EQ(gxPref.fLang, LANG_JAPANESE);
}


TEST_F(TPrefWinTest, EnterClicksTheFocusedButton)
{
	Open(LANG_JAPANESE);
	ClickOn("RButtonEng");
	fWindow->Lock();
	fWindow->FindView("ButtonCancel")->MakeFocus(true);
	fWindow->Unlock();
	Type(B_ENTER);

	EXPECT_FALSE(IsShown());
	EXPECT_EQ(gxPref.fLang, LANG_JAPANESE) << "Cancel, not OK";
	EXPECT_EQ(ValueOf("RButtonJpn"), B_CONTROL_ON);
}


TEST_F(TPrefWinTest, HelpByF1ByControlFAndByButtonReportsAMissingDocument)
{
	RecordingOpener opener;
	app_info info;
	ASSERT_EQ(fApp.GetAppInfo(&info), B_OK);
	BPath folder;
	ASSERT_EQ(BPath(&info.ref).GetParent(&folder), B_OK);
	Open(LANG_JAPANESE);

	for (int how = 0; how < 3; how++) {
		const AlertSeen alert = AnswerAlert([&] {
			if (how == 0)
				Screen().TypeFunctionKey(1, 0);
			else if (how == 1)
				Screen().TypeChar('f', B_CONTROL_KEY);
			else
				Screen().Click(CenterOf(fWindow->FindView("ButtonHelp")));
		});
		ASSERT_TRUE(alert.shown) << how;
		EXPECT_EQ(alert.text, std::string("★ みっぷるとんぺるこぉ ★\n\n"
			"ヘルプを表示できません：\n") + folder.Path() + "/CPelko.htm");
		Screen().WaitUntilIdle(fWindow);
		EXPECT_TRUE(IsShown()) << how;
	}
	EXPECT_FALSE(opener.Ran());

	// Other function keys do nothing. An alert answered above may still
	// be on its way out, hidden: only a shown one would be F2's.
	Screen().TypeFunctionKey(2, 0);
	EXPECT_TRUE(Screen().WaitUntilIdle(fWindow));
	BLooper* alert = Screen().FindWindow("Title");
	EXPECT_TRUE(alert == nullptr || !Screen().IsVisible(alert));
}


TEST_F(TPrefWinTest, RelabelsFromAnotherThreadWhileDrawing)
{
	Open(LANG_JAPANESE);
	const BRect japaneseFrame = fWindow->Frame();
	std::atomic<bool> done(false);
	// A window thread reading texts, as the other windows do meanwhile.
	std::thread reader([&] {
		while (!done.load()) {
			const std::string head = gxLLM.Msg(kMsgAlertHead);
			EXPECT_FALSE(head.empty());
		}
	});

	for (int i = 0; i < 40; i++) {
		const TLang lang = i % 2 == 0 ? LANG_ENGLISH : LANG_JAPANESE;
		load_catalog(lang);
		EXPECT_TRUE(fWindow->SetLanguage(lang));
		// The window draws the new labels while the next switch comes.
		Screen().MouseMove(CenterOf(fWindow->FindView("ButtonOK")));
	}
	done = true;
	reader.join();
	Screen().WaitUntilIdle(fWindow);

	EXPECT_EQ(Screen().TitleOf(fWindow), "環境設定");
	EXPECT_EQ(LabelOf("RButtonJpn"), "J・日本語 (Japanese)");
	EXPECT_EQ(LabelOf("ButtonCancel"), "キャンセル");
	EXPECT_EQ(fWindow->Frame(), japaneseFrame);

	// Labels that fit take the design layout back.
	load_catalog(LANG_ENGLISH);
	EXPECT_TRUE(fWindow->SetLanguage(LANG_ENGLISH));
	EXPECT_EQ(fWindow->Frame(), BRect(100, 120, 425, 230));
	fWindow->Lock();
	EXPECT_EQ(Child<BView>("ButtonHelp")->Frame(), BRect(245, 75, 315, 99));
	fWindow->Unlock();
}
