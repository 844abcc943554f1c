#include <Application.h>

#include <AppDefs.h>
#include <Message.h>
#include <Roster.h>

#include <csignal>
#include <cstring>
#include <strings.h>

#include <vector>

#include "AppRegistry.h"
#include "QuitSignals.h"
#include "WindowListHook.h"

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

bool
is_application_signature(const char* signature)
{
	static const char kPrefix[] = "application/";
	return signature != NULL
		&& strncasecmp(signature, kPrefix, sizeof(kPrefix) - 1) == 0
		&& signature[sizeof(kPrefix) - 1] != '\0';
}

}	// namespace


BApplication::BApplication(const char* signature)
	:
	BLooper(signature)
{
	_Init(signature);
}


BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature)
{
	_Init(signature);
	if (error != NULL)
		*error = fInitError;
}


BApplication::~BApplication()
{
	if (fIsApplication) {
		BPrivate::AppRegistry::UnregisterLooper(this);
		BPrivate::AppRegistry::SetApplicationMessenger(BMessenger());
		be_app_messenger = BMessenger();
		be_app = NULL;
	}
}


thread_id
BApplication::Run()
{
	if (fRunning)
		return B_ALREADY_RUNNING;
	fRunning = true;

	const thread_id thread = find_thread(NULL);
	_SetLoopThread(thread);
	// Ahead of whatever was posted before the loop started.
	BMessage ready(B_READY_TO_RUN);
	_PostFirst(ready);

	// While the loop runs, the session's and the terminal's requests to
	// end come in as the application's own quit request.
	BPrivate::QuitSignals quitSignals(BMessenger(this));
	// A write past the file-size limit fails with its error (which the
	// program reports) instead of ending the program unsaved.
	struct sigaction ignore;
	struct sigaction oldFileSizeAction;
	memset(&ignore, 0, sizeof(ignore));
	ignore.sa_handler = SIG_IGN;
	sigemptyset(&ignore.sa_mask);
	sigaction(SIGXFSZ, &ignore, &oldFileSizeAction);
	_Loop();
	sigaction(SIGXFSZ, &oldFileSizeAction, NULL);
	fRunning = false;
	return thread;
}


void
BApplication::Quit()
{
	// Unlike other loopers the application object is not deleted: main
	// does that once Run() has returned.
	_StopLoop();
}


bool
BApplication::QuitRequested()
{
	BPrivate::WindowListHook* windows = BPrivate::WindowListHook::Installed();
	return windows == NULL || windows->QuitWindows();
}


void
BApplication::ReadyToRun()
{
}


void
BApplication::ArgvReceived(int32 /*argc*/, char** /*argv*/)
{
}


void
BApplication::RefsReceived(BMessage* /*message*/)
{
}


void
BApplication::AboutRequested()
{
}


void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Only messages for the application itself are system messages; one
	// for another of its handlers goes to that handler unchanged.
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}

	switch (message->what) {
		case B_READY_TO_RUN:
			ReadyToRun();
			fLaunching = false;
			break;
		case B_ARGV_RECEIVED:
			_ArgvReceived(message);
			break;
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}


bool
BApplication::IsLaunching() const
{
	return fLaunching;
}


const char*
BApplication::Signature() const
{
	return fSignature.c_str();
}


status_t
BApplication::GetAppInfo(app_info* info) const
{
	return BPrivate::AppRegistry::FillAppInfo(this, fSignature.c_str(), info);
}


int32
BApplication::CountWindows() const
{
	BPrivate::WindowListHook* windows = BPrivate::WindowListHook::Installed();
	return windows != NULL ? windows->CountWindows() : 0;
}


BWindow*
BApplication::WindowAt(int32 index) const
{
	BPrivate::WindowListHook* windows = BPrivate::WindowListHook::Installed();
	return windows != NULL ? windows->WindowAt(index) : NULL;
}


void
BApplication::_Init(const char* signature)
{
	fSignature = signature != NULL ? signature : "";
	fInitError = B_OK;
	fIsApplication = false;
	fRunning = false;
	fLaunching = true;

	// The loop will run on the thread that made the object, as main does;
	// until then a synchronous send from that thread is refused instead
	// of waiting for itself.
	_SetLoopThread(find_thread(NULL));

	if (be_app != NULL) {
		fInitError = B_ALREADY_RUNNING;
		return;
	}
	fIsApplication = true;
	be_app = this;
	be_app_messenger = BMessenger(this);
	BPrivate::AppRegistry::SetApplicationMessenger(be_app_messenger);

	if (!is_application_signature(signature)) {
		fInitError = B_BAD_VALUE;
		return;
	}
	fInitError = BPrivate::AppRegistry::Register(signature, this);
}


void
BApplication::_ArgvReceived(BMessage* message)
{
	std::vector<char*> argv;
	const char* argument = NULL;
	for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
		argv.push_back(const_cast<char*>(argument));
	const int32 argc = static_cast<int32>(argv.size());
	argv.push_back(NULL);
	ArgvReceived(argc, argv.data());
}
