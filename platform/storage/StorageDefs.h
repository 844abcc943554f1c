// Limits, open modes and node kinds of the storage kit. The open-mode
// values are the original platform's; BFile translates them to the host's
// flags.
#ifndef _STORAGE_DEFS_H
#define _STORAGE_DEFS_H

#include <SupportDefs.h>

#define B_DEV_NAME_LENGTH		128
#define B_FILE_NAME_LENGTH		256
#define B_PATH_NAME_LENGTH		1024
#define B_ATTR_NAME_LENGTH		(B_FILE_NAME_LENGTH - 1)
#define B_MIME_TYPE_LENGTH		256
#define B_MAX_SYMLINKS			16

// Open modes of BFile; the low two bits are the access mode.
enum {
	B_READ_ONLY			= 0x0000,
	B_WRITE_ONLY		= 0x0001,
	B_READ_WRITE		= 0x0002,
	B_ACCESS_MODE_MASK	= 0x0003,

	B_FAIL_IF_EXISTS	= 0x0100,	// with B_CREATE_FILE: only a new file
	B_CREATE_FILE		= 0x0200,
	B_ERASE_FILE		= 0x0400,
	B_OPEN_AT_END		= 0x0800	// every write appends
};

// Kinds of node, for BDirectory::Contains.
enum node_flavor {
	B_FILE_NODE			= 0x01,
	B_SYMLINK_NODE		= 0x02,
	B_DIRECTORY_NODE	= 0x04,
	B_ANY_NODE			= 0x07
};

#endif	// _STORAGE_DEFS_H
