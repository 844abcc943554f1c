// The simple input dialog as the application uses it for the start ID:
// accepting sends the typed text, Cancel and the close box put back the
// text last accepted, the keyboard works as its labels say, and the
// buttons stay right-aligned whatever their labels.
#include "framework/TSimpleInputWin.h"

#include "lang/CPelkoMsgIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <AppDefs.h>
#include <Button.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TextControl.h>
#include <TextView.h>

#include "framework/TSimpleInputView.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "framework/FrameworkTestSupport.h"

using namespace pelko_test;

namespace {

const uint32 kRangeID = 'ridr';


class TKOVSimpleInputTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new TSimpleInputWin(BRect(100, 120, 400, 300), "");
		fScope.reset(new ScopedWindow<TSimpleInputWin>(fWindow));
		fWindow->SetPos(true, BPoint(100, 120));
		fWindow->SetMessage(new BMessage(kRangeID));
		fWindow->SetTarget(fLog.Get());
		Label(0);
		fField = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlData"));
		fCancel = dynamic_cast<BButton*>(fWindow->FindView("ButtonCancel"));
		fDefault = dynamic_cast<BButton*>(fWindow->FindView("ButtonDefault"));
		ASSERT_NE(fField, nullptr);
		ASSERT_NE(fCancel, nullptr);
		ASSERT_NE(fDefault, nullptr);
	}

	void TearDown() override { fScope.reset(); }

	// As the application labels the start-ID dialog.
	void Label(TLang language)
	{
		std::unique_ptr<TCPelkoLLM> catalog = LoadCatalog(language);
		if (catalog == nullptr) {
			fLabelled = false;
			return;
		}
		fLabelled = true;
		fWindow->Lock();
		fWindow->SetTitle(catalog->Msg(kMsgRangeIDTitle));
		fWindow->Unlock();
		fWindow->SetDataLabel(catalog->Msg(kMsgStartID));
		fWindow->SetButtonLabel(B_CANCEL_BUTTON, catalog->Msg(kMsgCancel));
		fWindow->SetButtonLabel(B_DEFAULT_BUTTON, catalog->Msg(kMsgButtonGo));
	}

	// As the application opens it: the current value, then Appear.
	void Open(const char* value)
	{
		fWindow->SetData(value);
		fWindow->Appear();
		ASSERT_TRUE(Screen().WaitUntilIdle(fWindow));
		// The keys typed next go to the active window.
		ASSERT_EQ(Screen().ActiveWindow(), fWindow);
	}

	void Type(const char* text)
	{
		Screen().TypeText(text, 0);
		Screen().WaitUntilIdle(fWindow);
	}

	void Key(char c, uint32 modifiers = 0)
	{
		Screen().TypeChar(c, modifiers);
		Screen().WaitUntilIdle(fWindow);
	}

	bool Hidden()
	{
		fWindow->Lock();
		const bool hidden = fWindow->IsHidden();
		fWindow->Unlock();
		return hidden;
	}

	// Every accepted message has the text as its only field.
	std::string Accepted(int32 count)
	{
		EXPECT_TRUE(fLog->WaitFor(kRangeID, count));
		BMessage message = fLog->Last(kRangeID);
		EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
		const char* text = message.FindString("_SmplIptData");
		return text != nullptr ? text : "(none)";
	}

	ScopedLog			fLog;
	TSimpleInputWin*	fWindow = nullptr;
	BTextControl*		fField = nullptr;
	BButton*			fCancel = nullptr;
	BButton*			fDefault = nullptr;
	bool				fLabelled = false;
	std::unique_ptr<ScopedWindow<TSimpleInputWin>> fScope;
};

}	// namespace


TEST_F(TKOVSimpleInputTest, EachAcceptSendsTheTextOfThatMoment)
{
	Open("");
	Type("120");
	Key(B_ENTER);
	EXPECT_EQ(Accepted(1), "120");
	EXPECT_TRUE(Hidden());

	Open("");
	Type("1205");
	Key(B_ENTER);
	EXPECT_EQ(Accepted(2), "1205") << "the earlier text is replaced";
	EXPECT_STREQ(fWindow->Data(), "1205");

	Open("");
	Key(B_ENTER);
	EXPECT_EQ(Accepted(3), "") << "an empty field is sent as it is";
	EXPECT_EQ(fLog->Count(0), 3);
}


TEST_F(TKOVSimpleInputTest, CancelAndTheCloseBoxPutBackTheAcceptedText)
{
	Open("99");
	Type(" and more");
	Key(B_ESCAPE);
	EXPECT_TRUE(Hidden());
	EXPECT_STREQ(fWindow->Data(), "") << "nothing was ever accepted";

	Open("7");
	Key(B_ENTER);
	Accepted(1);
	Open("99");
	EXPECT_STREQ(fWindow->Data(), "99") << "each opening sets the value";
	Type("1");
	Screen().CloseWindow(fWindow);
	ASSERT_TRUE(Screen().WaitUntilIdle(fWindow));
	EXPECT_TRUE(Hidden());
	EXPECT_STREQ(fWindow->Data(), "7");

	// Escape twice before the dialog could handle the first one: it still
	// comes back with one Appear.
	Open("8");
	fWindow->Lock();
	Screen().TypeChar(B_ESCAPE, 0);
	Screen().TypeChar(B_ESCAPE, 0);
	fWindow->Unlock();
	Screen().WaitUntilIdle(fWindow);
	EXPECT_TRUE(Hidden());
	Open("8");
	EXPECT_FALSE(Hidden());
	EXPECT_EQ(fLog->Count(0), 1) << "cancelling sends nothing";
}


TEST_F(TKOVSimpleInputTest, TheLabelsShortcutsWork)
{
	if (!fLabelled)
		GTEST_SKIP() << "the built-in catalog is not attached to the test";
	Open("3");

	// Control+G: "G・実行" is the default button.
	Key('g', B_CONTROL_KEY);
	EXPECT_EQ(Accepted(1), "3");

	// Control+S: "S・開始ＩＤ" brings the focus back to the field.
	Open("4");
	fWindow->Lock();
	fCancel->MakeFocus(true);
	fWindow->Unlock();
	Key('s', B_CONTROL_KEY);
	fWindow->Lock();
	EXPECT_TRUE(fField->TextView()->IsFocus());
	fCancel->MakeFocus(true);
	fWindow->Unlock();

	// Enter on the focused Cancel button cancels.
	Key(B_ENTER);
	EXPECT_TRUE(Hidden());
	EXPECT_STREQ(fWindow->Data(), "3");
	EXPECT_EQ(fLog->Count(0), 1);
}


TEST_F(TKOVSimpleInputTest, ButtonsStayRightAlignedAsTheirLabelsGrow)
{
	fWindow->Lock();
	const float defaultWidth = fDefault->Bounds().Width();
	fWindow->Unlock();

	fWindow->SetButtonLabel(B_DEFAULT_BUTTON, "G・a much longer label");
	fWindow->Lock();
	const float viewRight = fField->Parent()->Bounds().right;
	EXPECT_GT(fDefault->Bounds().Width(), defaultWidth);
	EXPECT_EQ(fDefault->Frame().right, viewRight - 10);
	EXPECT_EQ(fCancel->Frame().right, fDefault->Frame().left - 10);
	EXPECT_EQ(fDefault->Frame().top, 40) << "the tops stay";
	EXPECT_EQ(fCancel->Frame().top, 40);
	EXPECT_STREQ(fDefault->Label(), "G・a much longer label");
	fWindow->Unlock();

	fWindow->SetDataLabel("Longer label");
	fWindow->Lock();
	EXPECT_EQ(fField->Divider(),
		std::ceil(fField->StringWidth("Longer label")) + 2);
	fWindow->Unlock();
}


TEST_F(TKOVSimpleInputTest, TheDefaultResultMessage)
{
	TSimpleInputWin* fresh = new TSimpleInputWin(BRect(0, 0, 10, 10), "");
	ScopedWindow<TSimpleInputWin> scope(fresh);
	ASSERT_NE(fresh->Message(), nullptr);
	EXPECT_EQ(fresh->Message()->what, uint32('_sdc'));
	EXPECT_EQ(fresh->Bounds(), BRect(0, 0, 200, 75));
}


TEST_F(TKOVSimpleInputTest, ScreenshotsInBothLanguages)
{
	for (TLang language : { 0, 1 }) {
		Label(language);
		if (!fLabelled)
			GTEST_SKIP() << "catalog " << language << " cannot be loaded";
		Open("1000");
		SaveScreenshot(fWindow, language == 0
			? "simple_input_japanese" : "simple_input_english");

		// The field has the focus and shows it, on the first showing too:
		// its frame is drawn in the navigation colour.
		fWindow->Lock();
		const BRect field = fField->TextView()->Frame();
		const rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
		fWindow->Unlock();
		const uint32 expected = uint32(navigation.red) << 16
			| uint32(navigation.green) << 8 | navigation.blue;
		for (BPoint edge : {BPoint(field.left - 1, field.top + 3),
				BPoint(field.right + 1, field.top + 3)}) {
			EXPECT_EQ(PixelOf(fField, edge), expected)
				<< "language " << language << " at " << edge.x;
		}

		// Every label fits its control.
		fWindow->Lock();
		EXPECT_LE(fField->StringWidth(fField->Label()) + 2, fField->Divider());
		for (BButton* button : { fCancel, fDefault }) {
			float width = 0;
			float height = 0;
			button->GetPreferredSize(&width, &height);
			EXPECT_LE(width, button->Bounds().Width() + 1) << button->Label();
			EXPECT_GE(button->Frame().left, 0);
		}
		fWindow->Unlock();
	}
}
