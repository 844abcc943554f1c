// The list view's speed with many rows, on the headless display: how long
// a window takes to lay out and draw a list of 10,000 rows, and to take
// 10,000 rows added one by one while it is shown (its redraws coalesced).
// Targets: under 50 ms and under 200 ms. The rows are made before either
// is timed: making strings is not the list's work.
#include <cstdio>
#include <string>
#include <vector>

#include "common/headless/HeadlessDriver.h"

#include <Application.h>
#include <ListView.h>
#include <OS.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

namespace {

const int32 kRows = 10000;


BWindow*
list_window(BListView** list)
{
	BWindow* window = new BWindow(BRect(100, 100, 499, 399), "Bench",
		B_TITLED_WINDOW, B_NOT_RESIZABLE);
	*list = new BListView(BRect(10, 10, 370, 280), "list",
		B_MULTIPLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
	window->AddChild(new BScrollView("scroll", *list, B_FOLLOW_ALL_SIDES, 0,
		true, true));
	return window;
}


std::string
row_text(int32 i)
{
	return "/boot/home/images/picture_" + std::to_string(i) + ".png , "
		+ std::to_string(i + 1) + " , picture_" + std::to_string(i);
}


std::vector<BStringItem*>
make_rows()
{
	std::vector<BStringItem*> rows;
	rows.reserve(size_t(kRows));
	for (int32 i = 0; i < kRows; i++)
		rows.push_back(new BStringItem(row_text(i).c_str()));
	return rows;
}


double
milliseconds(bigtime_t microseconds)
{
	return double(microseconds) / 1000.0;
}

}	// namespace


int
main()
{
	pelko_test::HeadlessDriver* display = pelko_test::HeadlessDriver::Get();
	if (display == nullptr) {
		std::fprintf(stderr, "listview_draw: needs the headless display\n");
		return 1;
	}

	// A full list, then the window laid out and drawn.
	{
		BListView* list = nullptr;
		BWindow* window = list_window(&list);
		const std::vector<BStringItem*> rows = make_rows();
		// Each row is measured as it is added: that is the laying out.
		const bigtime_t start = system_time();
		for (BStringItem* row : rows)
			list->AddItem(row);
		window->Show();
		display->WaitUntilIdle(window);
		const bigtime_t elapsed = system_time() - start;
		std::printf("lay out and draw %d rows: %.1f ms (target < 50 ms)\n",
			int(kRows), milliseconds(elapsed));
		if (window->Lock())
			window->Quit();
	}

	// Rows added one by one to a shown list, each under its own lock, so
	// that the window may draw between any two of them.
	{
		BListView* list = nullptr;
		BWindow* window = list_window(&list);
		window->Show();
		display->WaitUntilIdle(window);
		const std::vector<BStringItem*> rows = make_rows();
		const bigtime_t start = system_time();
		for (BStringItem* row : rows) {
			window->Lock();
			list->AddItem(row);
			window->Unlock();
		}
		display->WaitUntilIdle(window);
		const bigtime_t elapsed = system_time() - start;
		std::printf("add %d rows one by one, shown: %.1f ms "
			"(target < 200 ms)\n", int(kRows), milliseconds(elapsed));

		// And scrolling to the end of the full list, once.
		const bigtime_t scrollStart = system_time();
		window->Lock();
		list->Select(kRows - 1);
		list->ScrollToSelection();
		window->Unlock();
		display->WaitUntilIdle(window);
		std::printf("select the last row and scroll to it: %.1f ms\n",
			milliseconds(system_time() - scrollStart));
		if (window->Lock())
			window->Quit();
	}
	return 0;
}
