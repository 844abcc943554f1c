/*
 * Builds an about box with an icon, three lines of text and an OK button, and keeps its window
 * title in step with the name and the language. SetAppInfo fills the lines and SetLanguage picks
 * the title affix and the button label; both end in SetWinTitle, which joins name and affix. These
 * calls lock the window, so they do nothing and return false until the view is attached. The
 * constructor therefore only stores the language, and AttachedToWindow applies it. Dismissing the
 * box hides the window and does not destroy it.
 */
#include "framework/TKOVAboutView.h"

#include <cmath>
#include <cstring>

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <Message.h>
#include <MimeType.h>
#include <Roster.h>
#include <StringView.h>
#include <Window.h>

#include "lib/KOVDesktop.h"


const rgb_color COLOR_DLGBG = { 216, 216, 216, 255 };

// No language applied yet: the next SetLanguage applies whatever it gets.
static const TLang kNoLanguage = -1;

static const BPoint kIconPlace(10, 10);
// A BRect includes both edges, so this is 32 by 32 pixels, the size of B_LARGE_ICON.
static const BRect kIconBounds(0, 0, 31, 31);

static const char kJapaneseAffix[] = "のバージョン情報";
static const char kJapaneseOK[] = "ＯＫ";
static const char kEnglishAffix[] = "About ";
static const char kEnglishOK[] = "OK";


// The layout was drawn for a smaller font than the system's: a line of
// text shorter than its font would lose its descenders, so it grows
// about its middle, where the text is drawn. The baseline's own row comes
// on top of the ascent and the descent.
static void
fit_height_to_font(BStringView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	const float needed = std::ceil(height.ascent + height.descent) + 1;
	// Bounds 12 high hold 13 rows. If ascent and descent add up to 14.2, 16 rows are needed and 3
	// are lacking: the view moves up by 1 and grows by 3.
	const float lacking = needed - (view->Bounds().Height() + 1);
	if (lacking <= 0)
		return;
	view->MoveBy(0, -std::floor(lacking / 2));
	view->ResizeBy(0, lacking);
}


TKOVAboutView::TKOVAboutView(BRect frame, TLang language)
	:
	TKOVDlgView(frame, "AboutView"),
	fIcon(NULL),
	fButtonOK(NULL),
	fStrViewAppName(NULL),
	fStrViewAppVer(NULL),
	fStrViewCright(NULL),
	fLang(kNoLanguage)
{
	SetViewColor(COLOR_DLGBG);
	// The places below are fixed, so this size replaces that of the frame passed in.
	ResizeTo(320, 215);

	const uint32 follow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
	fStrViewAppName = new BStringView(BRect(50, 20, 230, 32),
		"StrViewAppName", "", follow, B_WILL_DRAW);
	AddChild(fStrViewAppName);
	fStrViewAppVer = new BStringView(BRect(240, 20, 310, 32),
		"StrViewAppVer", "", follow, B_WILL_DRAW);
	AddChild(fStrViewAppVer);
	fStrViewCright = new BStringView(BRect(10, 50, 310, 62),
		"StrViewCright", "", follow, B_WILL_DRAW);
	AddChild(fStrViewCright);
	AddChild(new BBox(BRect(0, 75, 320, 76), "BoxSep1", follow,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER));
	fButtonOK = new BButton(BRect(125, 180, 195, 205), "ButtonOK", "",
		new BMessage(KOV_DLG_OK), follow, B_WILL_DRAW | B_NAVIGABLE);
	AddChild(fButtonOK);

	// The icon's transparent pixels show the view colour.
	SetDrawingMode(B_OP_ALPHA);
	SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
	fStrViewAppName->SetAlignment(B_ALIGN_CENTER);
	fStrViewAppVer->SetAlignment(B_ALIGN_CENTER);
	fStrViewCright->SetAlignment(B_ALIGN_CENTER);
	for (BStringView* view : { fStrViewAppName, fStrViewAppVer,
			fStrViewCright }) {
		fit_height_to_font(view);
	}
	fButtonOK->MakeDefault(true);
	_LoadIcon();
	fLang = language;
}


TKOVAboutView::~TKOVAboutView()
{
	// The bitmap is not a child view, so it is deleted here; the text views and the button go with
	// the view tree.
	delete fIcon;
}


void
TKOVAboutView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case KOV_DLG_OK:
		case KOV_DLG_CANCEL:
			ButtonOKClicked();
			break;
		default:
			TKOVDlgView::MessageReceived(message);
			break;
	}
}


void
TKOVAboutView::AttachedToWindow()
{
	TKOVDlgView::AttachedToWindow();
	fButtonOK->MakeFocus(true);
	// A button reports to its window by default; this sends its message to MessageReceived here.
	fButtonOK->SetTarget(this);

	// The language did not change, but the title and the label are still
	// empty.
	const TLang language = fLang;
	// SetLanguage returns early when the language equals fLang, so fLang is reset first.
	fLang = kNoLanguage;
	SetLanguage(language);
}


void
TKOVAboutView::Draw(BRect)
{
	if (fIcon != NULL)
		DrawBitmap(fIcon, kIconPlace);
}


void
TKOVAboutView::ShortCutDown(int32 raw_char, int32 key)
{
	if (raw_char == B_ESCAPE || raw_char == 'o') {
		click_button(fButtonOK);
		return;
	}
	TKOVDlgView::ShortCutDown(raw_char, key);
}


// Returns true only if the language was changed. A value other than 0 or 1 is stored too, but
// leaves the affix and the label as they were.
bool
TKOVAboutView::SetLanguage(TLang language)
{
	if (!_LockWindow())
		return false;
	if (language == fLang) {
		Window()->Unlock();
		return false;
	}

	fLang = language;
	if (language == 0) {
		fTitleAffix = kJapaneseAffix;
		fOKLabel = kJapaneseOK;
	} else if (language == 1) {
		fTitleAffix = kEnglishAffix;
		fOKLabel = kEnglishOK;
	}
	// SetWinTitle reads fLang and the affix, so both are set before it. It locks the window again,
	// which is fine because a thread's window locks nest.
	SetWinTitle();
	fButtonOK->SetLabel(fOKLabel.String());
	Window()->Unlock();
	return true;
}


void
TKOVAboutView::ButtonOKClicked()
{
	if (Window() != NULL)
		Window()->Hide();
}


// The texts are not kept when this returns false, so call it again once the view is attached.
bool
TKOVAboutView::SetAppInfo(const char* name, const char* version,
	const char* cright)
{
	if (!_LockWindow())
		return false;
	fStrViewAppName->SetText(name);
	fStrViewAppVer->SetText(version);
	fStrViewCright->SetText(cright);
	SetWinTitle();
	Window()->Unlock();
	return true;
}


bool
TKOVAboutView::SetWinTitle()
{
	if (!_LockWindow())
		return false;
	const char* name = fStrViewAppName->Text();
	BString title;
	// English puts the affix before the name, as in "About Demo"; Japanese puts it after.
	if (fLang == 0)
		title << (name != NULL ? name : "") << fTitleAffix;
	else if (fLang == 1)
		title << fTitleAffix << (name != NULL ? name : "");
	Window()->SetTitle(title.String());
	Window()->Unlock();
	return true;
}


void
TKOVAboutView::_LoadIcon()
{
	fIcon = new BBitmap(kIconBounds, B_CMAP8);
	if (fIcon->InitCheck() != B_OK)
		return;
	// Starts fully transparent, so the early returns below leave an icon that draws as nothing.
	std::memset(fIcon->Bits(), B_TRANSPARENT_MAGIC_CMAP8, fIcon->BitsLength());

	if (be_app == NULL)
		return;
	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return;
	BMimeType type(info.signature);
	type.GetIcon(fIcon, B_LARGE_ICON);
}


// On true the caller holds the lock and must unlock the window on every way out.
bool
TKOVAboutView::_LockWindow()
{
	BWindow* window = Window();
	return window != NULL && window->Lock();
}
