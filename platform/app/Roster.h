// What is known of running applications, and the launching of documents
// and of the preferred application of a type. On Linux the running
// applications are those of this process (see AppRegistry.h); documents
// and web addresses go to the desktop's opener, xdg-open, which is
// started and left to run: the caller never waits for another program.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <Entry.h>
#include <Messenger.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BMessage;

// Launch flags of app_info::flags.
enum {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

struct app_info {
							app_info();
							~app_info();

			thread_id		thread;
			team_id			team;
			port_id			port;
	// The launch flags are not read from the program's resources here:
	// always B_SINGLE_LAUNCH (0).
			uint32			flags;
	// The program's file (the real path of /proc/self/exe).
			entry_ref		ref;
			char			signature[B_MIME_TYPE_LENGTH];
};


class BRoster {
public:
							BRoster();
							~BRoster();

			bool			IsRunning(const char* signature) const;
	// This process when an application runs under signature, else B_ERROR.
			team_id			TeamFor(const char* signature) const;
	// B_BAD_VALUE for missing arguments, B_ERROR when nothing runs under
	// signature.
			status_t		GetAppInfo(const char* signature,
								app_info* info) const;
	// The application object's, for this process only (B_BAD_TEAM_ID).
			status_t		GetRunningAppInfo(team_id team,
								app_info* info) const;

	// Opens the document with the user's preferred application:
	// "xdg-open PATH", the opener found on PATH, started without a shell.
	// The opener is not waited for: B_OK once it runs. It runs in a
	// session of its own, so that neither the terminal's signals nor the
	// end of this process end it, and its end is collected on a thread of
	// the kit's (see ChildReaper.h). B_ENTRY_NOT_FOUND when the document
	// does not exist (the opener is not run), B_LAUNCH_FAILED_APP_NOT_FOUND
	// when there is no opener, B_LAUNCH_FAILED when it cannot be started.
	// initialMessage is not passed on. *appTeam, when given, is set to -1:
	// the opener names no team of the document's application.
			status_t		Launch(const entry_ref* ref,
								const BMessage* initialMessage = NULL,
								team_id* appTeam = NULL) const;
	// For "text/html" opens args[0], a web address, as above; argc < 1, an
	// empty address or one that begins with '-' (which the opener would
	// take for an option; no address does) gives B_BAD_VALUE. Other types
	// have no preferred application: B_LAUNCH_FAILED_NO_PREFERRED_APP.
			status_t		Launch(const char* mimeType, int argc,
								const char* const* args,
								team_id* appTeam = NULL) const;
	// Without an argument there is nothing to open: B_BAD_VALUE for
	// "text/html", B_LAUNCH_FAILED_NO_PREFERRED_APP for other types.
			status_t		Launch(const char* mimeType,
								BMessage* initialMessage = NULL,
								team_id* appTeam = NULL) const;

	// Our own additions: the same launches, and when the opener, once
	// started, ends with a failure (an exit status other than 0, or a
	// signal), a copy of failureNotice goes to target with the int32
	// "be:status" B_LAUNCH_FAILED added. Nothing is sent when it succeeds.
			status_t		Launch(const entry_ref* ref,
								const BMessenger& target,
								const BMessage& failureNotice) const;
			status_t		Launch(const char* mimeType, int argc,
								const char* const* args,
								const BMessenger& target,
								const BMessage& failureNotice) const;

private:
			status_t		_OpenDocument(const entry_ref* ref,
								const BMessenger* target,
								const BMessage* failureNotice) const;
			status_t		_OpenAddress(const char* mimeType, int argc,
								const char* const* args,
								const BMessenger* target,
								const BMessage* failureNotice) const;
	static	status_t		_StartOpener(const char* argument,
								const BMessenger* target,
								const BMessage* failureNotice);
};

extern const BRoster* be_roster;

#endif	// _ROSTER_H
