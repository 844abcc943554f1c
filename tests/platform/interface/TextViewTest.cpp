// Laying out and drawing long texts in a one-line field: the text work
// grows with the text's length, never with its square.
#include <TextView.h>

#include <gtest/gtest.h>

#include <string>

#include <TextControl.h>
#include <Window.h>

#include "FontEngine.h"
#include "platform/interface/InterfaceTestSupport.h"

using namespace pelko_test;

namespace {

const size_t kMegabyte = 1024 * 1024;


std::string
repeated_to(const std::string& unit, size_t size)
{
	std::string text;
	text.reserve(size + unit.size());
	while (text.size() + unit.size() <= size)
		text += unit;
	return text;
}

}	// namespace


// A name of a megabyte, set, drawn, and followed to its end by the caret:
// a few calls into the text engine per piece of the text, where a call
// per character once made it minutes.
TEST(TextViewTest, MegabyteOfTextTakesCallsInProportionToItsPieces)
{
	struct Case {
		const char* what;
		std::string text;
	};
	const Case cases[] = {
		{"words", repeated_to("pictures of the harbour ", kMegabyte)},
		{"Japanese", repeated_to("みっぷるとんぺるこぉ", kMegabyte)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		ScopedWindow<BWindow> window(new BWindow(BRect(100, 100, 519, 139),
			"Long text", B_TITLED_WINDOW, B_NOT_RESIZABLE));
		BTextControl* field = new BTextControl(BRect(10, 10, 410, 29),
			"TxtCtrlName", "P・Project name", "", NULL);
		window->AddChild(field);
		field->MakeFocus(true);
		window.ShowAndWait();

		const uint64 before = BPrivate::FontEngine::CountLayoutCalls();
		window->Lock();
		field->SetText(c.text.c_str());
		BTextView* view = field->TextView();
		view->Select(view->TextLength(), view->TextLength());
		view->ScrollToSelection();
		const BPoint end = view->PointAt(view->TextLength());
		window->Unlock();
		Screen().WaitUntilIdle(window.Get());
		const uint64 calls = BPrivate::FontEngine::CountLayoutCalls() - before;

		const uint64 pieces = c.text.size()
			/ (BPrivate::FontEngine::kPieceBytes / 2) + 1;
		EXPECT_LT(calls, 8 * pieces + 64);
		// The caret at the end stands in the field, the text scrolled.
		EXPECT_GT(end.x, 0);
		EXPECT_LT(end.x, 410);
	}
}
