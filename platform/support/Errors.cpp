#include <Errors.h>

#include <cerrno>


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
		default:
			break;
	}
#if EOPNOTSUPP != ENOTSUP
	if (error == EOPNOTSUPP)
		return B_UNSUPPORTED;
#endif
#if EWOULDBLOCK != EAGAIN
	if (error == EWOULDBLOCK)
		return B_WOULD_BLOCK;
#endif
	return B_IO_ERROR;
}
