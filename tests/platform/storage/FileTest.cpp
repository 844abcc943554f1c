/*
 * Exercises BFile against real files on disk, from the ways to open one to reading, writing,
 * copying and closing it. The tests share no fixture: they make their own temporary folder,
 * prepare files there with plain helpers or system calls, open them through BFile and compare
 * status codes, byte counts and contents. Where written bytes matter, ReadFile fetches them by
 * path, so the result does not rest on BFile's own reads. Two tests also touch state of the whole
 * process, the umask and the descriptor table.
 */
#include <File.h>

#include <Directory.h>
#include <Entry.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pelko_test::ReadFile;
using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

namespace {

// One open of a file that holds "old" if it exists. Writing "XY" then tells the modes apart: over
// the start it gives "XYd", after an erase "XY", at the end "oldXY".
struct ModeCase {
	const char* name;
	uint32 mode;
	bool exists;			// the file is there before the open
	status_t status;
	const char* contentAfterWrite;	// after writing "XY"; null: no write
};

}	// namespace


TEST(FileTest, OpenModes)
{
	const ModeCase cases[] = {
		{ "read existing", B_READ_ONLY, true, B_OK, nullptr },
		{ "read missing", B_READ_ONLY, false, B_ENTRY_NOT_FOUND, nullptr },
		{ "write keeps content", B_WRITE_ONLY, true, B_OK, "XYd" },
		{ "create missing", B_WRITE_ONLY | B_CREATE_FILE, false, B_OK, "XY" },
		{ "create existing keeps", B_WRITE_ONLY | B_CREATE_FILE, true, B_OK,
			"XYd" },
		{ "erase", B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, true, B_OK,
			"XY" },
		{ "fail if exists", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS,
			true, B_FILE_EXISTS, nullptr },
		{ "fail if exists, new", B_READ_WRITE | B_CREATE_FILE
			| B_FAIL_IF_EXISTS, false, B_OK, "XY" },
		{ "at end", B_WRITE_ONLY | B_OPEN_AT_END, true, B_OK, "oldXY" },
	};
	for (const ModeCase& c : cases) {
		SCOPED_TRACE(c.name);
		ScopedTempDir temp;
		std::string path = temp.Join("file");
		if (c.exists)
			WriteFile(path, "old");
		BFile file(path.c_str(), c.mode);
		ASSERT_EQ(file.InitCheck(), c.status);
		// Rows with a failed or read-only open stop here, as they have nothing to write.
		if (c.contentAfterWrite == nullptr)
			continue;
		EXPECT_EQ(file.Write("XY", 2), 2);
		file.Unset();
		EXPECT_EQ(ReadFile(path), c.contentAfterWrite);
	}
}


TEST(FileTest, NewFilesGetMode0666MaskedByTheUmask)
{
	ScopedTempDir temp;
	// The umask belongs to the process, so it is fixed for this one open and put back before any
	// assertion can leave the test. 0666 without the bits of 022 is 0644.
	mode_t old = umask(022);
	BFile file(temp.Join("new").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	umask(old);
	ASSERT_EQ(file.InitCheck(), B_OK);
	struct stat st;
	ASSERT_EQ(file.GetStat(&st), B_OK);
	EXPECT_EQ(st.st_mode & 0777, 0644u);
}


TEST(FileTest, DescriptorClosesOnExec)
{
	ScopedTempDir temp;
	BFile file(temp.Join("f").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// The newest descriptor of the process is the file's.
	int probe = open("/dev/null", O_RDONLY);
	ASSERT_GE(probe, 0);
	bool found = false;
	for (int fd = probe - 1; fd >= 0 && !found; fd--) {
		struct stat a;
		struct stat b;
		// Inode numbers are unique only within one device, so both numbers must match to recognise
		// the file.
		if (fstat(fd, &a) == 0 && file.GetStat(&b) == B_OK
			&& a.st_ino == b.st_ino && a.st_dev == b.st_dev) {
			found = true;
			EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
		}
	}
	close(probe);
	// Without this, a scan that matched no descriptor would pass with the flag unchecked.
	EXPECT_TRUE(found);
}


TEST(FileTest, ReadWriteSeekAndSize)
{
	ScopedTempDir temp;
	BFile file(temp.Join("f").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_TRUE(file.IsWritable());
	EXPECT_EQ(file.Write("hello world", 11), 11);
	EXPECT_EQ(file.Position(), 11);
	EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
	// Five back from the end at 11 is 6, the "w". The read below asks for 16 bytes and gets the 5
	// that are left.
	EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
	char buffer[16] = {};
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
	EXPECT_STREQ(buffer, "world");
	EXPECT_EQ(file.ReadAt(0, buffer, 5), 5);
	EXPECT_EQ(std::string(buffer, 5), "Jello");
	EXPECT_EQ(file.ReadAt(-1, buffer, 1), B_BAD_VALUE);

	off_t size = 0;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	EXPECT_EQ(file.SetSize(5), B_OK);
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	EXPECT_EQ(file.Sync(), B_OK);
}


TEST(FileTest, AccessModeLimitsWhatTheFileAllows)
{
	ScopedTempDir temp;
	WriteFile(temp.Join("f"), "content");
	BFile reader(temp.Join("f").c_str(), B_READ_ONLY);
	EXPECT_TRUE(reader.IsReadable());
	EXPECT_FALSE(reader.IsWritable());
	EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(reader.SetSize(0), B_NOT_ALLOWED);

	BFile writer(temp.Join("f").c_str(), B_WRITE_ONLY);
	char c;
	EXPECT_EQ(writer.Read(&c, 1), B_NOT_ALLOWED);
	// The refused write and resize must have left the contents alone, and so must opening for
	// writing without B_ERASE_FILE.
	EXPECT_EQ(ReadFile(temp.Join("f")), "content");

	// A file never opened answers B_NO_INIT, not the B_NOT_ALLOWED of a wrong access mode.
	BFile none;
	EXPECT_EQ(none.InitCheck(), B_NO_INIT);
	EXPECT_EQ(none.Read(&c, 1), B_NO_INIT);
	EXPECT_FALSE(none.IsReadable());
}


TEST(FileTest, OpensFromRefsEntriesAndFoldersButNotFolders)
{
	ScopedTempDir temp;
	WriteFile(temp.Join("f"), "abc");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(temp.Join("f").c_str(), &ref), B_OK);
	EXPECT_EQ(BFile(&ref, B_READ_ONLY).InitCheck(), B_OK);

	BEntry entry(temp.Join("f").c_str());
	EXPECT_EQ(BFile(&entry, B_READ_ONLY).InitCheck(), B_OK);

	BDirectory dir(temp.Path().c_str());
	BFile relative(&dir, "f", B_READ_ONLY);
	ASSERT_EQ(relative.InitCheck(), B_OK);
	char buffer[3];
	EXPECT_EQ(relative.Read(buffer, 3), 3);

	EXPECT_EQ(BFile(temp.Path().c_str(), B_READ_ONLY).InitCheck(),
		B_IS_A_DIRECTORY);
	// The casts choose the constructor; a bare nullptr would fit several pointer overloads.
	EXPECT_EQ(BFile(static_cast<const char*>(nullptr), B_READ_ONLY)
		.InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile(static_cast<const BEntry*>(nullptr), B_READ_ONLY)
		.InitCheck(), B_BAD_VALUE);
}


TEST(FileTest, CopyStaysOpenWhenTheOriginalCloses)
{
	ScopedTempDir temp;
	BFile file(temp.Join("f").c_str(), B_READ_WRITE | B_CREATE_FILE);
	BFile copy(file);
	ASSERT_EQ(copy.InitCheck(), B_OK);
	EXPECT_TRUE(copy.IsWritable());
	file.Unset();
	EXPECT_EQ(copy.Write("still open", 10), 10);
	copy.Unset();
	EXPECT_EQ(ReadFile(temp.Join("f")), "still open");
}


// A file opened to be read must be a regular file: whatever else the name
// is, the open answers at once (no writer is ever there for the pipe) with
// words of its own, while a file opened to be written may still be any.
TEST(FileTest, OnlyRegularFilesOpenToBeRead)
{
	ScopedTempDir dir;
	const std::string fifo = dir.Path() + "/pipe";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	const std::string socketPath = dir.Path() + "/socket";
	// Makes only the socket's node in the folder; no process listens on it.
	ASSERT_EQ(mknod(socketPath.c_str(), S_IFSOCK | 0600, 0), 0);
	const std::string regular = dir.Path() + "/plain";
	WriteFile(regular, "bytes");
	// What /dev/stdin is when input comes from a pipe.
	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	// This path leads to the pipe itself, so ends[0] must stay open until the loop is done.
	const std::string pipeEnd = "/proc/self/fd/" + std::to_string(ends[0]);

	const struct {
		std::string path;
		status_t status;
		const char* words;
	} cases[] = {
		{ regular, B_OK, nullptr },
		{ fifo, B_IS_A_NAMED_PIPE, "is a named pipe, not a file" },
		{ socketPath, B_IS_A_SOCKET, "is a socket, not a file" },
		{ "/dev/null", B_IS_A_DEVICE, "is a device, not a file" },
		{ pipeEnd, B_IS_A_NAMED_PIPE, nullptr },
		{ dir.Path(), B_IS_A_DIRECTORY, "is a folder" },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.path);
		BFile file;
		// A plain blocking open of the pipe for reading would wait here for a writer and hang the
		// test.
		status_t status = file.SetTo(c.path.c_str(), B_READ_ONLY);
		EXPECT_EQ(status, c.status);
		if (c.words != nullptr) {
			EXPECT_STREQ(be_strerror(status), c.words);
		}
	}
	close(ends[0]);
	close(ends[1]);

	// Read from a regular file as from any: the open's guard is gone.
	BFile file(regular.c_str(), B_READ_ONLY);
	char buffer[8] = {};
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
	EXPECT_STREQ(buffer, "bytes");

	// Written, a pipe is still opened as before (with a reader there).
	int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	BFile writer(fifo.c_str(), B_WRITE_ONLY);
	EXPECT_EQ(writer.InitCheck(), B_OK);
	close(reader);
}
