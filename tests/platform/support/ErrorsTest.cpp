/*
 * Checks the two steps that turn a failed system call into a message: errno to status code, then
 * status code to text. A table fixes single mappings, and a sweep chains both functions over a
 * range of error numbers to catch any without words.
 */
#include <Errors.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(ErrorsTest, SystemErrorsMapToStatusCodes)
{
	struct Case { int error; int status; };
	// Several errors may share a status, as EACCES and EPERM do, so the mapping cannot be
	// reversed.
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
	// A negative result keeps a failure visible even when errno was left at 0.
	EXPECT_LT(be_status_from_errno(0), 0);
}


// Every status a system call can come back as, and every status of the
// kits, reads as words in a message a user sees.
TEST(ErrorsTest, EveryStatusHasWords)
{
	for (int error = 0; error < 134; error++) {
		int status = be_status_from_errno(error);
		// With a start of 0, rfind can match only at the front, so this is a test for the prefix:
		// "error 5" gives 0 and fails, real words give npos.
		EXPECT_NE(std::string(be_strerror(status)).rfind("error ", 0), 0u)
			<< "errno " << error << " as " << status;
	}
	const int kits[] = { B_NO_MEMORY, B_PARTIAL_WRITE, B_BAD_SEM_ID,
		B_NO_MORE_PORTS, B_BAD_REPLY, B_BAD_MIME_SNIFFER_RULE, B_FILE_ERROR,
		B_FILE_TOO_LARGE, B_ERROR };
	for (int status : kits) {
		EXPECT_NE(std::string(be_strerror(status)).rfind("error ", 0), 0u)
			<< status;
	}
	EXPECT_STREQ(be_strerror(B_READ_ONLY_DEVICE), "read-only file system");
	EXPECT_STREQ(be_strerror(B_OK), "no error");
	// An unknown code keeps its number, in the very form the loops above reject.
	EXPECT_STREQ(be_strerror(12345), "error 12345");
}
