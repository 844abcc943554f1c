// Status codes. B_OK is zero, every error is negative; the groups follow
// the original platform's layout (general, OS, app, storage) so that a code
// printed in a log can be told apart by its range.
#ifndef _ERRORS_H
#define _ERRORS_H

#include <climits>

#include <sys/types.h>

#define B_GENERAL_ERROR_BASE	INT_MIN
#define B_OS_ERROR_BASE			(B_GENERAL_ERROR_BASE + 0x1000)
#define B_APP_ERROR_BASE		(B_GENERAL_ERROR_BASE + 0x2000)
#define B_INTERFACE_ERROR_BASE	(B_GENERAL_ERROR_BASE + 0x3000)
#define B_STORAGE_ERROR_BASE	(B_GENERAL_ERROR_BASE + 0x6000)

enum {
	B_OK = 0,
	B_NO_ERROR = 0,
	B_ERROR = -1,

	B_NO_MEMORY = B_GENERAL_ERROR_BASE,
	B_IO_ERROR,
	B_PERMISSION_DENIED,
	B_BAD_INDEX,
	B_BAD_TYPE,
	B_BAD_VALUE,
	B_MISMATCHED_VALUES,
	B_NAME_NOT_FOUND,
	B_NAME_IN_USE,
	B_TIMED_OUT,
	B_INTERRUPTED,
	B_WOULD_BLOCK,
	B_CANCELED,
	B_NO_INIT,
	B_BUSY,
	B_NOT_ALLOWED,
	B_BAD_DATA,
	B_DONT_DO_THAT,
	B_NOT_SUPPORTED,
	B_PARTIAL_READ,
	B_PARTIAL_WRITE,

	B_BAD_SEM_ID = B_OS_ERROR_BASE,
	B_NO_MORE_SEMS,
	B_BAD_THREAD_ID = B_OS_ERROR_BASE + 0x100,
	B_NO_MORE_THREADS,
	B_BAD_THREAD_STATE,
	B_BAD_TEAM_ID,
	B_NO_MORE_TEAMS,
	B_BAD_PORT_ID = B_OS_ERROR_BASE + 0x200,
	B_NO_MORE_PORTS,

	B_BAD_REPLY = B_APP_ERROR_BASE,
	B_DUPLICATE_REPLY,
	B_MESSAGE_TO_SELF,
	B_BAD_HANDLER,
	B_ALREADY_RUNNING,
	B_LAUNCH_FAILED,
	B_AMBIGUOUS_APP_LAUNCH,
	B_UNKNOWN_MIME_TYPE,
	B_BAD_SCRIPT_SYNTAX,
	B_LAUNCH_FAILED_NO_RESOLVE_LINK,
	B_LAUNCH_FAILED_EXECUTABLE,
	B_LAUNCH_FAILED_APP_NOT_FOUND,
	B_LAUNCH_FAILED_APP_IN_TRASH,
	B_LAUNCH_FAILED_NO_PREFERRED_APP,
	B_LAUNCH_FAILED_FILES_APP_NOT_FOUND,
	B_BAD_MIME_SNIFFER_RULE,

	B_FILE_ERROR = B_STORAGE_ERROR_BASE,
	B_FILE_NOT_FOUND,
	B_FILE_EXISTS,
	B_ENTRY_NOT_FOUND,
	B_NAME_TOO_LONG,
	B_NOT_A_DIRECTORY,
	B_DIRECTORY_NOT_EMPTY,
	B_DEVICE_FULL,
	B_READ_ONLY_DEVICE,
	B_IS_A_DIRECTORY,
	B_NO_MORE_FDS,
	B_CROSS_DEVICE_LINK,
	B_LINK_LIMIT,
	B_BUSTED_PIPE,
	B_UNSUPPORTED,
	B_PARTITION_TOO_SMALL,
	B_FILE_TOO_LARGE,

	// Not part of the original platform: what a name turned out to be when
	// a regular file was asked for.
	B_IS_A_NAMED_PIPE = B_STORAGE_ERROR_BASE + 0x800,
	B_IS_A_SOCKET,
	B_IS_A_DEVICE,
	// ... and when a resource file was to be replaced: a file of other
	// content, or a program, which a resource file written over it would
	// destroy.
	B_NOT_A_RESOURCE_FILE,
	B_IS_A_PROGRAM,
};

// The POSIX error behind a failed system call, as a status code.
// Defined in Errors.cpp.
int be_status_from_errno(int error);

// What a file of the type in mode (from stat) is where a regular file is
// needed: B_OK for a regular file, else B_IS_A_DIRECTORY,
// B_IS_A_NAMED_PIPE, B_IS_A_SOCKET or B_IS_A_DEVICE.
int be_status_from_file_type(mode_t mode);

// The status in plain words, for messages a user reads ("read-only file
// system"). Never NULL; an unknown code reads as its number.
const char* be_strerror(int status);

#endif	// _ERRORS_H
