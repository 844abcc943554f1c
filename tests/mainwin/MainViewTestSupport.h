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
#include <ostream>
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
							MainViewWin();

	void					MessageReceived(BMessage* message) override;

	int32					CountRequests();
	BMessage				LastRequest();

	TCPelkoView*	fView;

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	std::vector<BMessage>	fRequests;
};


// Counts what reaches the application (the help request among it).
class CountingApp : public BApplication {
public:
							CountingApp();

	void					MessageReceived(BMessage* message) override;

	int						Count(uint32 what);
	// Everything posted to the application before has been handled.
	bool					Sync();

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


void PrintTo(const Row& row, std::ostream* out);


class MainViewTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	void LoadEnglish();

	// A fresh view, or one that restores what the last view left in the
	// exit state.
	MainViewWin* Open(bool fresh = true);
	// Quits the window; the view leaves its project in the exit state.
	void Close();

	void Idle();

	TCPelkoView* View() { return fWindow->fView; }
	BTextControl* Field(const char* name);
	BButton* Button(const char* name);
	BListView* List();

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

	std::vector<Row> Rows();
	std::vector<int32> Selection();
	std::string TextOf(BTextControl* control);
	void SetTextOf(BTextControl* control, const std::string& text);
	std::string CountLabel();

	// A file of the scratch folder with the given content.
	std::string MakeFile(const std::string& name, const std::string& data);
	static entry_ref RefOf(const std::string& path);

	// Drops files from another program at a point of the view.
	void Drop(BPoint inView, const std::vector<std::string>& paths);
	void DropOnList(const std::vector<std::string>& paths);

	void Click(BView* view);
	// Clicks the row of the list, extending the selection with Shift.
	void ClickRow(int32 index, uint32 modifiers = 0);
	void TypeControl(char letter);

	// Posts a message to the view and waits until it is handled.
	void Post(BMessage message);

	// Fills the source fields, then clicks Add.
	void AddByHand(const std::string& path, const std::string& id,
		const std::string& name);

	// Clicks Go and answers the alert that comes up.
	AlertSeen Go();

	CountingApp		fApp;
	std::thread		fAppThread;
	MainViewWin*	fWindow = nullptr;
	ScopedTempDir	fDir;
};

}	// namespace pelko_test

#endif	// PELKO_MAIN_VIEW_TEST_SUPPORT_H
