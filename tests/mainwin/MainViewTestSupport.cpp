/*
 * Runs the main view in a real window and a real application, so a test acts through screen input
 * and posted messages and then reads back what changed. Three threads meet here: the test's own,
 * the window's and the application's, the last started in SetUp. The two recorders guard their
 * lists with a mutex, and the fixture reads or sets controls under the window lock. Input helpers
 * end in Idle, so a check that follows sees the handled result. Open must come before anything
 * that uses the view.
 */
#include "mainwin/MainViewTestSupport.h"

namespace pelko_test {

MainViewWin::MainViewWin()
	:
	TKOVDlgWin(BRect(60, 40, 559, 309), "MainViewWin")
{
	fView = new TCPelkoView(BRect(0, 0, 499, 269));
	fDlgView = fView;
	// The view starts at 0, 0, so its right and bottom edges, 499 and 269, are also the width and
	// height the window needs.
	ResizeTo(fView->Frame().right, fView->Frame().bottom);
	AddChild(fView);
}


void
MainViewWin::MessageReceived(BMessage* message)
{
	if (message->what != CPELKO_ADD_MRUPP) {
		TKOVDlgWin::MessageReceived(message);
		return;
	}
	std::lock_guard<std::mutex> lock(fLock);
	// Stored as a copy, because the looper deletes the message once it is dispatched.
	fRequests.push_back(*message);
	fChanged.notify_all();
}


int32
MainViewWin::CountRequests()
{
	std::lock_guard<std::mutex> lock(fLock);
	return int32(fRequests.size());
}


BMessage
MainViewWin::LastRequest()
{
	std::lock_guard<std::mutex> lock(fLock);
	// With no request yet the answer is an empty message, as back() on an empty vector is
	// undefined.
	return fRequests.empty() ? BMessage() : fRequests.back();
}


CountingApp::CountingApp()
	:
	BApplication("application/x-vnd.Pelko-MainViewTest")
{
}


void
CountingApp::MessageReceived(BMessage* message)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWhats.push_back(message->what);
	fChanged.notify_all();
}


int
CountingApp::Count(uint32 what)
{
	std::lock_guard<std::mutex> lock(fLock);
	return int(std::count(fWhats.begin(), fWhats.end(), what));
}


bool
CountingApp::Sync()
{
	// Counted before posting: with 2 handled so far the wait ends at 3. Counting afterwards could
	// include the new message and wait in vain.
	const int before = Count('sync');
	PostMessage('sync');
	std::unique_lock<std::mutex> lock(fLock);
	return fChanged.wait_for(lock, std::chrono::seconds(10), [&] {
		// Counts directly, since Count would lock fLock again while this thread holds it.
		return int(std::count(fWhats.begin(), fWhats.end(), 'sync'))
			> before;
	});
}


void
PrintTo(const Row& row, std::ostream* out)
{
	*out << "{" << row.path << ", " << row.id << ", \"" << row.name << "\"}";
}


void
MainViewTest::SetUp()
{
	gxPref.fAutoFill = true;
	gxPref.fLang = LANG_JAPANESE;
	gxExitState.fProjMsg.MakeEmpty();
	ASSERT_TRUE(gxLLM.Load("", ""));
	fAppThread = std::thread([this] { fApp.Run(); });
}


void
MainViewTest::TearDown()
{
	// The window goes first, while the application still runs; Quit then lets Run return, so that
	// join can end.
	Close();
	fApp.Quit();
	fAppThread.join();
}


void
MainViewTest::LoadEnglish()
{
	ASSERT_TRUE(gxLLM.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
}


MainViewWin*
MainViewTest::Open(bool fresh)
{
	if (fresh)
		gxExitState.fProjMsg.MakeEmpty();
	fWindow = new MainViewWin();
	fWindow->Show();
	Idle();
	return fWindow;
}


void
MainViewTest::Close()
{
	// Quit needs the lock and deletes the window, so no Unlock follows. Clearing the pointer lets
	// TearDown call this again after a test has closed the window.
	if (fWindow != nullptr && fWindow->Lock())
		fWindow->Quit();
	fWindow = nullptr;
}


void
MainViewTest::Idle()
{
	Screen().WaitUntilIdle(fWindow);
}


BTextControl*
MainViewTest::Field(const char* name)
{
	return ChildOf<BTextControl>(View(), name);
}


BButton*
MainViewTest::Button(const char* name)
{
	return ChildOf<BButton>(View(), name);
}


BListView*
MainViewTest::List()
{
	return ChildOf<BListView>(View(), "LViewSrc");
}


std::vector<Row>
MainViewTest::Rows()
{
	return Locked([&] {
		std::vector<Row> rows;
		BListView* list = List();
		for (int32 i = 0; i < list->CountItems(); i++) {
			TCPelkoSItem* item = static_cast<TCPelkoSItem*>(list->ItemAt(i));
			BPath path = item->FullPath();
			// A path that isn't set gives NULL, from which no std::string may be built.
			rows.push_back(Row{path.Path() != NULL ? path.Path() : "",
				item->fRsrcID, item->fRsrcName.String()});
		}
		return rows;
	});
}


std::vector<int32>
MainViewTest::Selection()
{
	return Locked([&] {
		std::vector<int32> selected;
		BListView* list = List();
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (list->IsItemSelected(i))
				selected.push_back(i);
		}
		return selected;
	});
}


std::string
MainViewTest::TextOf(BTextControl* control)
{
	// The text is copied while the lock is held, as the pointer belongs to the control.
	return Locked([&] { return std::string(control->Text()); });
}


void
MainViewTest::SetTextOf(BTextControl* control, const std::string& text)
{
	Locked([&] { control->SetText(text.c_str()); });
}


std::string
MainViewTest::CountLabel()
{
	return Locked([&] {
		const char* text = ChildOf<BStringView>(View(), "StrViewSrc")->Text();
		return std::string(text != NULL ? text : "");
	});
}


std::string
MainViewTest::MakeFile(const std::string& name, const std::string& data)
{
	const std::string path = fDir.Join(name);
	WriteFile(path, data);
	return path;
}


entry_ref
MainViewTest::RefOf(const std::string& path)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
	return ref;
}


void
MainViewTest::Drop(BPoint inView, const std::vector<std::string>& paths)
{
	std::vector<entry_ref> refs;
	for (const std::string& path : paths)
		refs.push_back(RefOf(path));
	Screen().DropFiles(ScreenPoint(View(), inView), refs);
	Idle();
}


void
MainViewTest::DropOnList(const std::vector<std::string>& paths)
{
	Drop(BPoint(200, 60), paths);
}


void
MainViewTest::Click(BView* view)
{
	Screen().Click(CenterOf(view));
	Idle();
}


void
MainViewTest::ClickRow(int32 index, uint32 modifiers)
{
	// Only the point is worked out under the lock; the window must be free to handle the click. A
	// row from 18 to 36 is hit at height 27.
	BPoint where = Locked([&] {
		BRect frame = List()->ItemFrame(index);
		return List()->ConvertToScreen(
			BPoint(frame.left + 20, (frame.top + frame.bottom) / 2));
	});
	Screen().Click(where, B_PRIMARY_MOUSE_BUTTON, 1, modifiers);
	Idle();
}


void
MainViewTest::TypeControl(char letter)
{
	Screen().TypeChar(letter, B_CONTROL_KEY);
	Idle();
}


void
MainViewTest::Post(BMessage message)
{
	fWindow->PostMessage(&message, View());
	Idle();
}


void
MainViewTest::AddByHand(const std::string& path, const std::string& id,
	const std::string& name)
{
	SetTextOf(Field("TxtCtrlSrc"), path);
	SetTextOf(Field("TxtCtrlRsrcID"), id);
	SetTextOf(Field("TxtCtrlRsrcName"), name);
	Click(Button("ButtonAdd"));
}


AlertSeen
MainViewTest::Go()
{
	// Found beforehand and captured by value, so the click itself needs nothing from the view.
	BPoint go = CenterOf(Button("ButtonGo"));
	AlertSeen seen = AnswerAlert([go] { Screen().Click(go); });
	Idle();
	return seen;
}

}	// namespace pelko_test
