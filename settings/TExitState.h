// The state of the last run: the main window's frame and the project
// that was open.
#ifndef T_EXIT_STATE_H
#define T_EXIT_STATE_H

#include "lib/TArchivable.h"

#include <Message.h>
#include <Rect.h>

class TExitState : public TArchivable {
public:
						TExitState();
	virtual				~TExitState();

	// "exPP" (message), then "exFr" (rect). Unarchive takes only the
	// frame's left and top, and only when a window could stand there
	// (finite, within a few times the widest screen coordinate); the
	// size is always the first start's, and a place that is no place
	// gives the first start's frame.
	virtual	bool		Archive(BMessage* msg) override;
	virtual	bool		Unarchive(const BMessage& msg) override;

	// The open project as a project archive; empty when there was none.
			BMessage	fProjMsg;
	// The main window's frame in screen coordinates.
			BRect		fFrame;
};

#endif	// T_EXIT_STATE_H
