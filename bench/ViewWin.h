// A dialog window holding the main view, as the main window holds it:
// what the benchmarks of the view drive, without the rest of the program.
#ifndef BENCH_VIEW_WIN_H
#define BENCH_VIEW_WIN_H

#include "framework/TKOVDlgWin.h"
#include "mainwin/TCPelkoView.h"

namespace bench {

class ViewWin : public TKOVDlgWin {
public:
	ViewWin()
		:
		TKOVDlgWin(BRect(60, 40, 559, 309), "ViewWin")
	{
		fView = new TCPelkoView(BRect(0, 0, 499, 269));
		fDlgView = fView;
		ResizeTo(fView->Frame().right, fView->Frame().bottom);
		AddChild(fView);
	}

	TCPelkoView*	fView;
};

}	// namespace bench

#endif	// BENCH_VIEW_WIN_H
