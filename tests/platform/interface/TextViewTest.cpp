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


// Where the caret stands is where the text before it ends, for short and
// long texts alike (a long one across the pieces it is laid out in), for
// wide characters and for a letter with a combining accent.
TEST(TextViewTest, PlacesAreWhereTheTextBeforeThemEnds)
{
	const std::string longText = repeated_to("harbour.png ",
		3 * size_t(BPrivate::FontEngine::kPieceBytes) + 100);
	const std::string texts[] = { "/home/user/pictures/harbour.png",
		"みっぷるとんぺるこぉ", "e\xcc\x81" "cole d'ete\xcc\x81", longText };
	for (const std::string& text : texts) {
		SCOPED_TRACE(text.substr(0, 40));
		BTextView view(BRect(0, 0, 399, 19), "name", BRect(0, 0, 399, 19),
			B_FOLLOW_NONE, 0);
		view.SetWordWrap(false);
		view.SetText(text.c_str());
		BFont font;
		view.GetFont(&font);
		const float origin = view.PointAt(0).x;
		const size_t step = text.size() > 1000 ? 97 : 1;
		for (size_t offset = 0; offset <= text.size(); offset += step) {
			// Inside a character, or between a letter and its accent, is
			// no place the text before ends.
			if (offset < text.size() && ((uint8(text[offset]) & 0xc0) == 0x80
					|| text.compare(offset, 2, "\xcc\x81") == 0))
				continue;
			SCOPED_TRACE(offset);
			EXPECT_NEAR(view.PointAt(int32(offset)).x - origin,
				font.StringWidth(text.c_str(), int32(offset)), 1.5f);
		}
		EXPECT_NEAR(view.PointAt(view.TextLength()).x - origin,
			font.StringWidth(text.c_str()), 1.5f);
	}
}
