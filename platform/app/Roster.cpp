/*
 * Answers questions about running applications from the AppRegistry and be_app, and opens
 * documents and web addresses by running an external opener. The Launch overloads check their
 * arguments and map them to a status; the two that can open something end in _RunOpener, which
 * blocks the calling thread until the opener has exited.
 */
#include <Roster.h>

#include <Application.h>
#include <Entry.h>
#include <OS.h>
#include <Path.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include "AppRegistry.h"

extern char** environ;

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

namespace {

// The desktop's opener of documents and addresses, looked up on PATH.
const char kOpener[] = "xdg-open";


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
	// Done before any check, so the caller finds -1 on every return path.
	no_team(appTeam);
	if (ref == NULL)
		return B_BAD_VALUE;

	// The second argument makes the entry follow a symbolic link, so a link whose target is
	// missing counts as not found.
	BEntry entry(ref, true);
	BPath path(ref);
	if (entry.InitCheck() != B_OK || !entry.Exists()
		|| path.InitCheck() != B_OK)
		return B_ENTRY_NOT_FOUND;
	// An absolute path cannot be mistaken for an option of the opener.
	if (path.Path()[0] != '/')
		return B_BAD_VALUE;
	return _RunOpener(path.Path());
}


status_t
BRoster::Launch(const char* mimeType, int argc, const char* const* args,
	team_id* appTeam) const
{
	no_team(appTeam);
	if (mimeType == NULL)
		return B_BAD_VALUE;
	// The type is judged before the arguments: "text/plain" with argc 0 gives
	// B_LAUNCH_FAILED_NO_PREFERRED_APP, not B_BAD_VALUE.
	if (!is_html(mimeType))
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	if (argc < 1 || args == NULL || args[0] == NULL)
		return B_BAD_VALUE;
	// No web address begins with '-'; the opener would read one as an
	// option.
	if (args[0][0] == '\0' || args[0][0] == '-')
		return B_BAD_VALUE;
	return _RunOpener(args[0]);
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
BRoster::_RunOpener(const char* argument)
{
	// An argument vector, never a shell: nothing in the argument can
	// change what runs.
	std::string opener(kOpener);
	// The argument vector wants writable strings, hence the local copies; they must live until the
	// spawn call returns.
	std::string target(argument);
	char* argv[] = { opener.data(), target.data(), NULL };

	pid_t child = -1;
	// posix_spawnp returns its error code directly, so errno is not consulted here.
	const int error = posix_spawnp(&child, kOpener, NULL, NULL, argv,
		environ);
	if (error == ENOENT)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	if (error != 0)
		return B_LAUNCH_FAILED;

	int status = 0;
	// Waiting also reaps the child, which would otherwise remain as a zombie. A signal that
	// interrupts the wait only restarts it.
	while (waitpid(child, &status, 0) < 0) {
		if (errno != EINTR)
			return B_LAUNCH_FAILED;
	}
	// An opener killed by a signal counts as a failure, just like a nonzero exit code.
	return WIFEXITED(status) && WEXITSTATUS(status) == 0
		? B_OK : B_LAUNCH_FAILED;
}
