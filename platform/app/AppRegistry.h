// The applications running in this process, by signature. On Linux no
// other process is reachable, so this is all that BMessenger(signature)
// and BRoster know of. BApplication registers itself; anything else that
// must answer to a signature (a stand-in for a system service in a test,
// say) registers a looper of its own. Signatures compare without regard
// to case, as MIME types do.
#ifndef _APP_REGISTRY_H
#define _APP_REGISTRY_H

#include <Messenger.h>
#include <SupportDefs.h>

class BLooper;
struct app_info;

namespace BPrivate {

class AppRegistry {
public:
	// B_BAD_VALUE for a missing signature or looper, B_ALREADY_RUNNING
	// when the signature is taken. A looper leaves the registry by itself
	// when it is deleted.
	static	status_t		Register(const char* signature, BLooper* looper);
	static	status_t		Unregister(const char* signature);
	static	void			UnregisterLooper(const BLooper* looper);

	// The preferred handler of the looper registered under signature;
	// invalid when there is none.
	static	BMessenger		MessengerFor(const char* signature);
	static	bool			IsRegistered(const char* signature);

	// The app_info of what runs under signature: B_ERROR when nothing.
	static	status_t		GetAppInfo(const char* signature,
								app_info* info);
	// The app_info of looper under signature; the ref is the running
	// program's file.
	static	status_t		FillAppInfo(const BLooper* looper,
								const char* signature, app_info* info);

	// The application object's messenger (be_app_messenger), readable
	// from any thread; invalid while there is no application.
	static	void			SetApplicationMessenger(
								const BMessenger& messenger);
	static	BMessenger		ApplicationMessenger();
};

}	// namespace BPrivate

#endif	// _APP_REGISTRY_H
