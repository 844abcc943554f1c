/*
 * Turns the system's error numbers and file modes into the platform's status codes, and status
 * codes into short English texts. The three functions do not call one another, but their results
 * chain: the status either of the first two returns can go to be_strerror for a message. The only
 * state kept is a small per-thread buffer for codes that have no text of their own.
 */
#include <Errors.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>


// Works on the number passed in and never reads errno itself, so a caller can save errno before
// cleaning up and translate it later. Several errors share one status, so the mapping cannot be
// reversed: ENOENT and ENODATA both give B_ENTRY_NOT_FOUND.
int
be_status_from_errno(int error)
{
	switch (error) {
		case ENOENT:		return B_ENTRY_NOT_FOUND;
		case EEXIST:		return B_FILE_EXISTS;
		case EACCES:
		case EPERM:			return B_PERMISSION_DENIED;
		case ENOTDIR:		return B_NOT_A_DIRECTORY;
		case EISDIR:		return B_IS_A_DIRECTORY;
		case ENOSPC:		return B_DEVICE_FULL;
		case ENOMEM:		return B_NO_MEMORY;
		case EINVAL:		return B_BAD_VALUE;
		case ENAMETOOLONG:	return B_NAME_TOO_LONG;
		case EROFS:			return B_READ_ONLY_DEVICE;
		case ELOOP:			return B_LINK_LIMIT;
		case EXDEV:			return B_CROSS_DEVICE_LINK;
		case EBUSY:			return B_BUSY;
		case ETIMEDOUT:		return B_TIMED_OUT;
		case EINTR:			return B_INTERRUPTED;
		case EAGAIN:		return B_WOULD_BLOCK;
		case ENOTEMPTY:		return B_DIRECTORY_NOT_EMPTY;
		// The limit of the process and that of the whole system give the same status.
		case EMFILE:
		case ENFILE:		return B_NO_MORE_FDS;
		case EFBIG:			return B_FILE_TOO_LARGE;
		case ENOTSUP:		return B_UNSUPPORTED;
		case EBADF:			return B_FILE_ERROR;
		case EPIPE:			return B_BUSTED_PIPE;
		case ECANCELED:		return B_CANCELED;
		// What a missing extended attribute reports.
		case ENODATA:		return B_ENTRY_NOT_FOUND;
		// Never hand "success" back for a call that failed without
		// saying why.
		case 0:				return B_ERROR;
		// Leaves the switch instead of returning, so that the comparisons below still see the
		// value.
		default:
			break;
	}
#if EOPNOTSUPP != ENOTSUP
	// Tested outside the switch because the two names may stand for one number, as on Linux, and a
	// repeated case label does not compile.
	if (error == EOPNOTSUPP)
		return B_UNSUPPORTED;
#endif
#if EWOULDBLOCK != EAGAIN
	if (error == EWOULDBLOCK)
		return B_WOULD_BLOCK;
#endif
	// Any number not listed ends here, negated ones included: EDEADLK gives B_IO_ERROR, and so
	// does -ENOENT.
	return B_IO_ERROR;
}


// Answers B_OK for a regular file only; any other type gives a status naming what was found. Just
// the type bits of mode count: 0100644 gives B_OK, 0040755 gives B_IS_A_DIRECTORY.
int
be_status_from_file_type(mode_t mode)
{
	if (S_ISREG(mode))
		return B_OK;
	if (S_ISDIR(mode))
		return B_IS_A_DIRECTORY;
	if (S_ISFIFO(mode))
		return B_IS_A_NAMED_PIPE;
	if (S_ISSOCK(mode))
		return B_IS_A_SOCKET;
	// Character and block devices arrive here, along with any type not tested above.
	return B_IS_A_DEVICE;
}


// The caller must not free the result. A listed code gives a literal that stays valid for good;
// any other gives the thread's buffer, which the next unlisted code on that thread overwrites.
const char*
be_strerror(int status)
{
	switch (status) {
		case B_OK:				return "no error";
		case B_ERROR:			return "general error";
		case B_NO_MEMORY:		return "out of memory";
		case B_IO_ERROR:		return "input/output error";
		case B_PERMISSION_DENIED:	return "permission denied";
		case B_BAD_INDEX:		return "index out of range";
		case B_BAD_TYPE:		return "bad type";
		case B_BAD_VALUE:		return "invalid argument";
		case B_MISMATCHED_VALUES:	return "mismatched values";
		case B_NAME_NOT_FOUND:	return "name not found";
		case B_NAME_IN_USE:		return "name in use";
		case B_TIMED_OUT:		return "operation timed out";
		case B_INTERRUPTED:		return "interrupted";
		case B_WOULD_BLOCK:		return "operation would block";
		case B_CANCELED:		return "operation canceled";
		case B_NO_INIT:			return "not initialised";
		case B_BUSY:			return "device or resource busy";
		case B_NOT_ALLOWED:		return "operation not allowed";
		case B_BAD_DATA:		return "bad data";
		// Same text as B_NOT_ALLOWED, so compare codes, not texts, to tell them apart.
		case B_DONT_DO_THAT:	return "operation not allowed";
		case B_NOT_SUPPORTED:	return "not supported";
		case B_PARTIAL_READ:	return "the file ended early";
		case B_PARTIAL_WRITE:	return "not everything was written";
		case B_BAD_SEM_ID:		return "bad semaphore";
		case B_NO_MORE_SEMS:	return "no more semaphores";
		case B_BAD_THREAD_ID:	return "no such thread";
		case B_NO_MORE_THREADS:	return "no more threads";
		case B_BAD_THREAD_STATE:	return "thread in the wrong state";
		case B_BAD_TEAM_ID:		return "no such team";
		case B_NO_MORE_TEAMS:	return "no more teams";
		case B_BAD_PORT_ID:		return "no such port";
		case B_NO_MORE_PORTS:	return "no more ports";
		case B_BAD_REPLY:		return "bad reply";
		case B_DUPLICATE_REPLY:	return "reply already sent";
		case B_MESSAGE_TO_SELF:	return "message to self";
		case B_BAD_HANDLER:		return "no such handler";
		case B_ALREADY_RUNNING:	return "already running";
		case B_LAUNCH_FAILED:	return "launch failed";
		case B_AMBIGUOUS_APP_LAUNCH:	return "ambiguous application launch";
		case B_UNKNOWN_MIME_TYPE:	return "unknown file type";
		case B_BAD_SCRIPT_SYNTAX:	return "bad scripting syntax";
		case B_LAUNCH_FAILED_NO_RESOLVE_LINK:	return "cannot resolve the link";
		case B_LAUNCH_FAILED_EXECUTABLE:	return "not an executable";
		case B_LAUNCH_FAILED_APP_NOT_FOUND:	return "application not found";
		case B_LAUNCH_FAILED_APP_IN_TRASH:	return "application is in the trash";
		case B_LAUNCH_FAILED_NO_PREFERRED_APP:
			return "no preferred application";
		case B_LAUNCH_FAILED_FILES_APP_NOT_FOUND:
			return "the file's application was not found";
		case B_BAD_MIME_SNIFFER_RULE:	return "bad file type rule";
		case B_FILE_ERROR:		return "file error";
		case B_FILE_NOT_FOUND:	return "file not found";
		case B_FILE_EXISTS:		return "file exists";
		case B_ENTRY_NOT_FOUND:	return "no such file or folder";
		case B_NAME_TOO_LONG:	return "file name too long";
		case B_NOT_A_DIRECTORY:	return "not a folder";
		case B_DIRECTORY_NOT_EMPTY:	return "folder not empty";
		case B_DEVICE_FULL:		return "no space left on device";
		case B_READ_ONLY_DEVICE:	return "read-only file system";
		case B_IS_A_DIRECTORY:	return "is a folder";
		case B_NO_MORE_FDS:		return "too many open files";
		case B_CROSS_DEVICE_LINK:	return "cross-device link";
		case B_LINK_LIMIT:		return "too many levels of symbolic links";
		case B_BUSTED_PIPE:		return "broken pipe";
		case B_UNSUPPORTED:		return "operation not supported";
		case B_PARTITION_TOO_SMALL:	return "partition too small";
		case B_FILE_TOO_LARGE:	return "file too large";
		case B_IS_A_NAMED_PIPE:	return "is a named pipe, not a file";
		case B_IS_A_SOCKET:		return "is a socket, not a file";
		case B_IS_A_DEVICE:		return "is a device, not a file";
		case B_NOT_A_RESOURCE_FILE:	return "not a resource file";
		case B_IS_A_PROGRAM:	return "is a program, not a resource file";
		default:
			break;
	}
	// One buffer per thread, so threads cannot overwrite each other's text. The longest result,
	// for a 32-bit int, takes 18 bytes: "error ", eleven characters of number and the NUL.
	static thread_local char text[32];
	snprintf(text, sizeof(text), "error %d", status);
	return text;
}
