/*
 * Carries one Go through its life for a target handler: Start fills a job's packer from the
 * project's rows and sets it writing, Ticked shows and feeds the progress window, Done gathers the
 * outcome, and End frees the job. A non-null fJob is the whole "going" state, and the later steps
 * do nothing without it. A failed Start keeps its job too, because FailureText reads from it.
 */
#include "mainwin/TCPelkoGo.h"

#include "lang/CPelkoMsgIDs.h"
#include "mainwin/TCPelkoGoJob.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "project/TCPelkoSItem.h"
#include "project/TProjProf.h"
#include "settings/CPelkoGlobals.h"

#include <Errors.h>
#include <Messenger.h>

namespace {

// How often a shown progress follows the write.
const bigtime_t kTickInterval = 100000;

}	// namespace


TCPelkoGo::TCPelkoGo(BHandler* target)
	:
	fTarget(target),
	fJob(NULL),
	fProgress(NULL),
	fQuiet(false)
{
}


TCPelkoGo::~TCPelkoGo()
{
	Stop();
}


bool
TCPelkoGo::IsGoing() const
{
	return fJob != NULL;
}


bool
TCPelkoGo::Start(const TProjProf& proj, const char* destPath)
{
	fJob = new TCPelkoGoJob(BMessenger(fTarget),
		TCPelkoGoProgressWin::Delay(), kTickInterval);
	TRsrcPacker& packer = fJob->Packer();
	// A source that is gone, is a folder or is no regular file is simply
	// left out.
	packer.SetSkipUnopenable(true);
	for (int32 i = 0; i < proj.fSItems.CountItems(); i++) {
		const TCPelkoSItem* item
			= static_cast<const TCPelkoSItem*>(proj.fSItems.ItemAt(i));
		packer.AddSource(item->fRef, item->fRsrcID, item->fRsrcName.String());
	}
	return fJob->Start(destPath) == B_OK;
}


void
TCPelkoGo::Ticked()
{
	if (fJob == NULL)
		return;
	// Until this is called the job holds back further ticks, so a slow target has at most one
	// waiting in its queue.
	fJob->TickHandled();
	if (fProgress == NULL) {
		fProgress = new TCPelkoGoProgressWin(fJob->FilesTotal(),
			BMessenger(fTarget));
		fProgress->Show();
	}
	fProgress->SetProgress(fJob->FilesDone(), fJob->FilesTotal(),
		fJob->BytesDone());
}


bool
TCPelkoGo::Done(bool* succeeded)
{
	if (fJob == NULL)
		return false;
	// Joins the job's threads, so the status is final before it is read below.
	fJob->Wait();
	// Gone before anything reports the outcome.
	_CloseProgress();
	*succeeded = fJob->Status() == B_OK;
	return !fQuiet;
}


void
TCPelkoGo::Cancel(bool forQuit)
{
	if (fJob == NULL)
		return;
	if (forQuit)
		fQuiet = true;
	fJob->Cancel();
}


void
TCPelkoGo::Stop()
{
	if (fJob == NULL)
		return;
	fJob->Stop();
	_CloseProgress();
	End();
}


void
TCPelkoGo::End()
{
	delete fJob;
	fJob = NULL;
	fQuiet = false;
}


BString
TCPelkoGo::FailureText() const
{
	if (fJob == NULL)
		return BString();
	BString text = gxLLM.Msg(kMsgCannotMakeRsrc);
	text << fJob->DestPath() << "\n" << be_strerror(fJob->Status());
	// The path is added only when it differs from the destination: with /a/out.rsrc as
	// destination, a failure on /a/pic.png adds that path, one on /a/out.rsrc adds nothing.
	if (BString(fJob->DestPath()) != fJob->FailedPath()
			&& fJob->FailedPath()[0] != '\0')
		text << "\n" << fJob->FailedPath();
	return text;
}


void
TCPelkoGo::_CloseProgress()
{
	if (fProgress != NULL) {
		fProgress->Finish();
		fProgress = NULL;
	}
}
