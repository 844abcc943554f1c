// The main view in a plain dialog window on the headless display, driven
// as a user drives it: drops from another program, clicks and keys. The
// window records the history requests ('amrr') the view sends it; a small
// application records what reaches it (the help request).
#ifndef PELKO_MAIN_VIEW_TEST_SUPPORT_H
#define PELKO_MAIN_VIEW_TEST_SUPPORT_H

#include "framework/TKOVDlgWin.h"
#include "framework/TSimpleInputView.h"
#include "mainwin/TCPelkoView.h"
#include "project/TCPelkoSItem.h"
#include "settings/CPelkoGlobals.h"

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <Path.h>
#include <StringView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/TestSupport.h"
#include "lang/CatalogTestSupport.h"
#include "lib/AlertTestSupport.h"
#include "mainwin/ViewChildren.h"
#include "platform/interface/InterfaceTestSupport.h"

namespace pelko_test {


// A dialog window holding the main view, as the main window will.
class MainViewWin : public TKOVDlgWin {
public:
	MainViewWin()
		:
		TKOVDlgWin(BRect(60, 40, 559, 309), "MainViewWin")
	{
		fView = new TCPelkoView(BRect(0, 0, 499, 269));
		fDlgView = fView;
		ResizeTo(fView->Frame().right, fView->Frame().bottom);
		AddChild(fView);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != CPELKO_ADD_MRUPP) {
			TKOVDlgWin::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fRequests.push_back(*message);
		fChanged.notify_all();
	}

	int32 CountRequests()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return int32(fRequests.size());
	}

	BMessage LastRequest()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fRequests.empty() ? BMessage() : fRequests.back();
	}

	TCPelkoView*	fView;

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<BMessage>	fRequests;
};


// Counts what reaches the application (the help request among it).
class CountingApp : public BApplication {
public:
	CountingApp() : BApplication("application/x-vnd.Pelko-MainViewTest") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWhats.push_back(message->what);
		fChanged.notify_all();
	}

	int Count(uint32 what)
	{
		std::lock_guard<std::mutex> lock(fLock);
		return int(std::count(fWhats.begin(), fWhats.end(), what));
	}

	// Everything posted to the application before has been handled.
	bool Sync()
	{
		const int before = Count('sync');
		PostMessage('sync');
		std::unique_lock<std::mutex> lock(fLock);
		return fChanged.wait_for(lock, std::chrono::seconds(10), [&] {
			return int(std::count(fWhats.begin(), fWhats.end(), 'sync'))
				> before;
		});
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<uint32>		fWhats;
};


// One row of the list as the user reads it.
struct Row {
	std::string	path;
	int32		id;
	std::string	name;

	bool operator==(const Row&) const = default;
};


inline void
PrintTo(const Row& row, std::ostream* out)
{
	*out << "{" << row.path << ", " << row.id << ", \"" << row.name << "\"}";
}


class MainViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		gxPref.fAutoFill = true;
		gxPref.fLang = LANG_JAPANESE;
		gxExitState.fProjMsg.MakeEmpty();
		ASSERT_TRUE(gxLLM.Load("", ""));
		fAppThread = std::thread([this] { fApp.Run(); });
	}

	void TearDown() override
	{
		Close();
		fApp.Quit();
		fAppThread.join();
	}

	void LoadEnglish()
	{
		ASSERT_TRUE(gxLLM.Load(kBuildDir.c_str(), "CPelko_Eng.llm"));
	}

	// A fresh view, or one that restores what the last view left in the
	// exit state.
	MainViewWin* Open(bool fresh = true)
	{
		if (fresh)
			gxExitState.fProjMsg.MakeEmpty();
		fWindow = new MainViewWin();
		fWindow->Show();
		Idle();
		return fWindow;
	}

	// Quits the window; the view leaves its project in the exit state.
	void Close()
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		fWindow = nullptr;
	}

	void Idle() { Screen().WaitUntilIdle(fWindow); }

	TCPelkoView* View() { return fWindow->fView; }

	BTextControl* Field(const char* name)
	{
		return ChildOf<BTextControl>(View(), name);
	}

	BButton* Button(const char* name) { return ChildOf<BButton>(View(), name); }

	BListView* List() { return ChildOf<BListView>(View(), "LViewSrc"); }

	template<typename Call>
	auto Locked(Call&& call)
	{
		struct Unlocker {
			BWindow* window;
			~Unlocker() { window->Unlock(); }
		};
		fWindow->Lock();
		Unlocker unlocker{fWindow};
		return call();
	}

	std::vector<Row> Rows()
	{
		return Locked([&] {
			std::vector<Row> rows;
			BListView* list = List();
			for (int32 i = 0; i < list->CountItems(); i++) {
				TCPelkoSItem* item
					= static_cast<TCPelkoSItem*>(list->ItemAt(i));
				BPath path = item->FullPath();
				rows.push_back(Row{path.Path() != NULL ? path.Path() : "",
					item->fRsrcID, item->fRsrcName.String()});
			}
			return rows;
		});
	}

	std::vector<int32> Selection()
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

	std::string TextOf(BTextControl* control)
	{
		return Locked([&] { return std::string(control->Text()); });
	}

	void SetTextOf(BTextControl* control, const std::string& text)
	{
		Locked([&] { control->SetText(text.c_str()); });
	}

	std::string CountLabel()
	{
		return Locked([&] {
			const char* text
				= ChildOf<BStringView>(View(), "StrViewSrc")->Text();
			return std::string(text != NULL ? text : "");
		});
	}

	// A file of the scratch folder with the given content.
	std::string MakeFile(const std::string& name, const std::string& data)
	{
		const std::string path = fDir.Join(name);
		WriteFile(path, data);
		return path;
	}

	static entry_ref RefOf(const std::string& path)
	{
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
		return ref;
	}

	// Drops files from another program at a point of the view.
	void Drop(BPoint inView, const std::vector<std::string>& paths)
	{
		std::vector<entry_ref> refs;
		for (const std::string& path : paths)
			refs.push_back(RefOf(path));
		Screen().DropFiles(ScreenPoint(View(), inView), refs);
		Idle();
	}

	void DropOnList(const std::vector<std::string>& paths)
	{
		Drop(BPoint(200, 60), paths);
	}

	void Click(BView* view)
	{
		Screen().Click(CenterOf(view));
		Idle();
	}

	// Clicks the row of the list, extending the selection with Shift.
	void ClickRow(int32 index, uint32 modifiers = 0)
	{
		BPoint where = Locked([&] {
			BRect frame = List()->ItemFrame(index);
			return List()->ConvertToScreen(
				BPoint(frame.left + 20, (frame.top + frame.bottom) / 2));
		});
		Screen().Click(where, B_PRIMARY_MOUSE_BUTTON, 1, modifiers);
		Idle();
	}

	void TypeControl(char letter)
	{
		Screen().TypeChar(letter, B_CONTROL_KEY);
		Idle();
	}

	// Posts a message to the view and waits until it is handled.
	void Post(BMessage message)
	{
		fWindow->PostMessage(&message, View());
		Idle();
	}

	// Fills the source fields, then clicks Add.
	void AddByHand(const std::string& path, const std::string& id,
		const std::string& name)
	{
		SetTextOf(Field("TxtCtrlSrc"), path);
		SetTextOf(Field("TxtCtrlRsrcID"), id);
		SetTextOf(Field("TxtCtrlRsrcName"), name);
		Click(Button("ButtonAdd"));
	}

	// Clicks Go and answers the alert that comes up.
	AlertSeen Go()
	{
		BPoint go = CenterOf(Button("ButtonGo"));
		AlertSeen seen = AnswerAlert([go] { Screen().Click(go); });
		Idle();
		return seen;
	}

	CountingApp		fApp;
	std::thread		fAppThread;
	MainViewWin*	fWindow = nullptr;
	ScopedTempDir	fDir;
};

}	// namespace pelko_test

#endif	// PELKO_MAIN_VIEW_TEST_SUPPORT_H
