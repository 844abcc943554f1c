// The application object on the headless display as main runs it: made
// on the test's thread, its loop run on a thread of its own, and ended by
// the quit request the Quit item sends.
#ifndef PELKO_APP_TEST_SUPPORT_H
#define PELKO_APP_TEST_SUPPORT_H

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

#include <thread>

#include "app/TCPelkoApp.h"
#include "mainwin/TCPelkoWin.h"
#include "platform/interface/InterfaceTestSupport.h"

namespace pelko_test {

// Returns once the loop answers and the main window is idle.
inline TCPelkoApp*
start_app(std::thread* loop)
{
	TCPelkoApp* app = new TCPelkoApp();
	*loop = std::thread([app] { app->Run(); });
	// Until the loop has started on its thread, a synchronous send from
	// this one (the thread that made the application) is refused as a
	// send to itself.
	BMessage reply;
	while (BMessenger(app).SendMessage('sync', &reply) == B_MESSAGE_TO_SELF)
		std::this_thread::yield();
	Screen().WaitUntilIdle(app->MainWin());
	return app;
}


// Returns once the loop has ended and the application is deleted;
// whether its quit wrote the settings.
inline bool
quit_app(TCPelkoApp* app, std::thread* loop)
{
	app->PostMessage(B_QUIT_REQUESTED);
	loop->join();
	const bool saved = app->SettingsSaved();
	delete app;
	return saved;
}

}	// namespace pelko_test

#endif	// PELKO_APP_TEST_SUPPORT_H
