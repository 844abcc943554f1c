/*
 * Moves the window frame and the open project to and from a message under matching names.
 */
#include "settings/TExitState.h"


TExitState::TExitState()
	:
	fFrame(5, 25, 100, 100)
{
}


TExitState::~TExitState()
{
}


bool
TExitState::Archive(BMessage* msg)
{
	TArchivable::Archive(msg);
	bool added = msg->AddMessage("exPP", &fProjMsg) == B_OK;
	// Comes before added, so a failed "exPP" cannot skip it.
	added = msg->AddRect("exFr", fFrame) == B_OK && added;
	return added;
}


bool
TExitState::Unarchive(const BMessage& msg)
{
	TArchivable::Unarchive(msg);
	bool found = FindMessage(msg, "exPP", &fProjMsg) == B_OK;
	found = FindRect(msg, "exFr", &fFrame) == B_OK && found;
	return found;
}
