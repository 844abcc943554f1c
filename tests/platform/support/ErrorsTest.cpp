#include <Errors.h>

#include <gtest/gtest.h>

#include <cerrno>

TEST(ErrorsTest, SystemErrorsMapToStatusCodes)
{
	struct Case { int error; int status; };
	const Case cases[] = {
		{ ENOENT, B_ENTRY_NOT_FOUND },
		{ EEXIST, B_FILE_EXISTS },
		{ EACCES, B_PERMISSION_DENIED },
		{ EPERM, B_PERMISSION_DENIED },
		{ ENOTDIR, B_NOT_A_DIRECTORY },
		{ EISDIR, B_IS_A_DIRECTORY },
		{ ENOSPC, B_DEVICE_FULL },
		{ ENOMEM, B_NO_MEMORY },
		{ EINVAL, B_BAD_VALUE },
		{ ENAMETOOLONG, B_NAME_TOO_LONG },
		{ EROFS, B_READ_ONLY_DEVICE },
		{ ELOOP, B_LINK_LIMIT },
		{ EXDEV, B_CROSS_DEVICE_LINK },
		{ EBUSY, B_BUSY },
		{ ETIMEDOUT, B_TIMED_OUT },
		{ EINTR, B_INTERRUPTED },
		{ EAGAIN, B_WOULD_BLOCK },
		{ ENOTEMPTY, B_DIRECTORY_NOT_EMPTY },
		{ EMFILE, B_NO_MORE_FDS },
		{ EFBIG, B_FILE_TOO_LARGE },
		{ ENOTSUP, B_UNSUPPORTED },
		{ EOPNOTSUPP, B_UNSUPPORTED },
		{ EIO, B_IO_ERROR },
		{ EDOM, B_IO_ERROR },
	};
	for (const Case& c : cases)
		EXPECT_EQ(be_status_from_errno(c.error), c.status) << "errno " << c.error;
}


TEST(ErrorsTest, NoErrorNumberNeverReadsAsSuccess)
{
	EXPECT_LT(be_status_from_errno(0), 0);
}
