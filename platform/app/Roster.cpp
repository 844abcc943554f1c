#include <Roster.h>

#include <Application.h>
#include <Entry.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include "AppRegistry.h"
#include "ChildReaper.h"

extern char** environ;

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

namespace {

// The desktop's opener of documents and addresses, looked up on PATH.
const char kOpener[] = "xdg-open";


// Starts argv[0], found on PATH, in a session of its own (away from the
// terminal's signals, and not ended with this process), with every
// signal unblocked and at its default action, whatever the program set
// for itself. The error of posix_spawnp, 0 when it runs.
int
spawn_detached(char* const argv[], pid_t* child)
{
	posix_spawnattr_t attributes;
	int error = posix_spawnattr_init(&attributes);
	if (error != 0)
		return error;
	sigset_t none;
	sigset_t all;
	sigemptyset(&none);
	sigfillset(&all);
	error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID
		| POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
	if (error == 0)
		error = posix_spawnattr_setsigmask(&attributes, &none);
	if (error == 0)
		error = posix_spawnattr_setsigdefault(&attributes, &all);
	if (error == 0)
		error = posix_spawnp(child, argv[0], NULL, &attributes, argv, environ);
	posix_spawnattr_destroy(&attributes);
	return error;
}


// Tells target with a copy of notice when the opener ended with a
// failure; an opener collected elsewhere tells nothing.
BPrivate::ChildReaper::EndHook
failure_teller(const BMessenger& target, const BMessage& notice)
{
	return [target, notice](int status, bool collected) {
		if (!collected || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
			return;
		BMessage copy(notice);
		copy.AddInt32("be:status", B_LAUNCH_FAILED);
		target.SendMessage(&copy);
	};
}


bool
is_html(const char* mimeType)
{
	return mimeType != NULL && strcasecmp(mimeType, "text/html") == 0;
}


void
no_team(team_id* team)
{
	if (team != NULL)
		*team = -1;
}

}	// namespace


app_info::app_info()
	:
	thread(-1),
	team(-1),
	port(-1),
	flags(B_SINGLE_LAUNCH)
{
	signature[0] = '\0';
}


app_info::~app_info() = default;


BRoster::BRoster() = default;


BRoster::~BRoster() = default;


bool
BRoster::IsRunning(const char* signature) const
{
	return BPrivate::AppRegistry::IsRegistered(signature);
}


team_id
BRoster::TeamFor(const char* signature) const
{
	return IsRunning(signature) ? BPrivate::current_team() : B_ERROR;
}


status_t
BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	return BPrivate::AppRegistry::GetAppInfo(signature, info);
}


status_t
BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (team != BPrivate::current_team() || be_app == NULL)
		return B_BAD_TEAM_ID;
	return be_app->GetAppInfo(info);
}


status_t
BRoster::Launch(const entry_ref* ref, const BMessage* /*initialMessage*/,
	team_id* appTeam) const
{
	no_team(appTeam);
	return _OpenDocument(ref, NULL, NULL);
}


status_t
BRoster::Launch(const char* mimeType, int argc, const char* const* args,
	team_id* appTeam) const
{
	no_team(appTeam);
	return _OpenAddress(mimeType, argc, args, NULL, NULL);
}


status_t
BRoster::Launch(const char* mimeType, BMessage* /*initialMessage*/,
	team_id* appTeam) const
{
	no_team(appTeam);
	if (mimeType == NULL || is_html(mimeType))
		return B_BAD_VALUE;
	return B_LAUNCH_FAILED_NO_PREFERRED_APP;
}


status_t
BRoster::Launch(const entry_ref* ref, const BMessenger& target,
	const BMessage& failureNotice) const
{
	return _OpenDocument(ref, &target, &failureNotice);
}


status_t
BRoster::Launch(const char* mimeType, int argc, const char* const* args,
	const BMessenger& target, const BMessage& failureNotice) const
{
	return _OpenAddress(mimeType, argc, args, &target, &failureNotice);
}


// #pragma mark - private


status_t
BRoster::_OpenDocument(const entry_ref* ref, const BMessenger* target,
	const BMessage* failureNotice) const
{
	if (ref == NULL)
		return B_BAD_VALUE;

	BEntry entry(ref, true);
	BPath path(ref);
	if (entry.InitCheck() != B_OK || !entry.Exists()
		|| path.InitCheck() != B_OK)
		return B_ENTRY_NOT_FOUND;
	// An absolute path cannot be mistaken for an option of the opener.
	if (path.Path()[0] != '/')
		return B_BAD_VALUE;
	return _StartOpener(path.Path(), target, failureNotice);
}


status_t
BRoster::_OpenAddress(const char* mimeType, int argc, const char* const* args,
	const BMessenger* target, const BMessage* failureNotice) const
{
	if (mimeType == NULL)
		return B_BAD_VALUE;
	if (!is_html(mimeType))
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	if (argc < 1 || args == NULL || args[0] == NULL)
		return B_BAD_VALUE;
	// No web address begins with '-'; the opener would read one as an
	// option.
	if (args[0][0] == '\0' || args[0][0] == '-')
		return B_BAD_VALUE;
	return _StartOpener(args[0], target, failureNotice);
}


status_t
BRoster::_StartOpener(const char* argument, const BMessenger* target,
	const BMessage* failureNotice)
{
	// An argument vector, never a shell: nothing in the argument can
	// change what runs.
	std::string opener(kOpener);
	std::string operand(argument);
	char* argv[] = { opener.data(), operand.data(), NULL };

	pid_t child = -1;
	const int error = spawn_detached(argv, &child);
	if (error == ENOENT)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	if (error != 0)
		return B_LAUNCH_FAILED;

	BPrivate::ChildReaper::EndHook hook = [](int, bool) {};
	if (target != NULL && failureNotice != NULL)
		hook = failure_teller(*target, *failureNotice);
	if (BPrivate::ChildReaper::Default().Watch(child, std::move(hook))
			!= B_OK) {
		// Running, but nothing will hear how it ends.
		fprintf(stderr, "BRoster: the end of %s (%d) cannot be collected\n",
			kOpener, int(child));
	}
	return B_OK;
}
