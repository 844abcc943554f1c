// The commands of the main view: what its controls send, what it answers
// and what it asks of the main window. The view's parts and the window
// share them.
#ifndef CPELKO_VIEW_DEFS_H
#define CPELKO_VIEW_DEFS_H

// What the view's controls send and what the view answers.
enum {
	CPELKO_GO = 'go',				// Go button, Execute menu item
	CPELKO_ADD = 'add',
	CPELKO_UP = 'up',
	CPELKO_DOWN = 'down',
	CPELKO_REMOVE = 'rmov',
	CPELKO_LVIEW_SRC = 'lsrc',		// the list's selection changed
	CPELKO_ADD_MRUPP = 'amrr',		// to the window: "ProjProj", on every Go
	CPELKO_CHANGE_PROJ = 'cprj',	// a history item: "ProjProj"
	CPELKO_REFER_SRC = 'rfsr',		// to the window: show the open panel
	CPELKO_REFER_DEST = 'rfds',		// to the window: show the save panel
	CPELKO_RANGE_ID = 'ridr',		// renumber: KOV_SIMPLE_INPUT_DATA
	CPELKO_GO_STATE = 'gost'		// to the window: "going" (bool) changed
};

#endif	// CPELKO_VIEW_DEFS_H
