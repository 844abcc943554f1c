// The application object: the looper of the program's main thread. Its
// loop runs on the thread that calls Run(), which returns once Quit() has
// been called; main then deletes the object. While it exists it is be_app,
// be_app_messenger reaches it, and other parts of the process find it by
// its signature.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <Looper.h>
#include <Messenger.h>

#include <string>

class BResources;
class BWindow;
struct app_info;

class BApplication : public BLooper {
public:
	// signature: a MIME type "application/..."; anything else gives
	// B_BAD_VALUE. A second application object while one exists gives
	// B_ALREADY_RUNNING and does not become be_app; a signature that is
	// taken gives B_ALREADY_RUNNING too.
							BApplication(const char* signature);
							BApplication(const char* signature,
								status_t* error);
	virtual					~BApplication();

			status_t		InitCheck() const { return fInitError; }

	// Runs the loop on the calling thread; B_READY_TO_RUN is the first
	// message it handles. While it runs, the first SIGTERM, SIGINT or
	// SIGHUP posts B_QUIT_REQUESTED to the application, and a second one
	// ends the process at once (see QuitSignals.h). Answers the thread's id once Quit() has ended
	// the loop; B_ALREADY_RUNNING when the loop runs already.
	virtual	thread_id		Run();
	// Ends the loop after the current message (from any thread); the
	// object is not deleted.
	virtual	void			Quit();
	// Asks the windows (see WindowListHook.h); true without windows.
	virtual	bool			QuitRequested();

	// Hooks for the system messages sent to the application itself.
	virtual	void			ReadyToRun();
	virtual	void			ArgvReceived(int32 argc, char** argv);
	virtual	void			RefsReceived(BMessage* message);
	virtual	void			AboutRequested();

	virtual	void			MessageReceived(BMessage* message);
	virtual	void			DispatchMessage(BMessage* message,
								BHandler* handler);

	// True until ReadyToRun() has returned.
			bool			IsLaunching() const;
			const char*		Signature() const;
	// The running program's own file is the ref.
			status_t		GetAppInfo(app_info* info) const;

			int32			CountWindows() const;
			BWindow*		WindowAt(int32 index) const;

	// The resources appended to the running program's file.
	static	BResources*		AppResources();

private:
			void			_Init(const char* signature);
			void			_ArgvReceived(BMessage* message);

			std::string		fSignature;
			status_t		fInitError;
			bool			fIsApplication;
			bool			fRunning;
			bool			fLaunching;
};

// NULL while there is no application object.
extern BApplication* be_app;
// Invalid while there is no application object.
extern BMessenger be_app_messenger;

#endif	// _APPLICATION_H
