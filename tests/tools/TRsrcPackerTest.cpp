// The packer on its own, as Go and rsrc pack use it: what the progress
// and the byte counts say, a cancel, a write that fails only at its very
// end, the destinations it refuses, and special files among the sources.
#include "tools/TRsrcPacker.h"

#include "common/TestSupport.h"
#include "platform/storage/StrictResourceReader.h"

#include <Errors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelko_test;
using pelko_test::ReadFile;
using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

namespace {

// Runs real packs in a temporary folder and checks the status, the bytes of the destination and
// the path blamed for a failure. The fixture makes the files, and two hooks record what the packer
// reports into a Heard, which can also cancel the pack from inside the byte hook. Destinations
// start with known contents, so a refused or broken pack must leave exactly those behind. The
// length 4 is given here because the NULs would otherwise end the string after "RS".
const std::string kOldFile = std::string("RS\0\0", 4) + "an older resource file";


// The cookie shared by both hooks. It must stay alive, at the same address, for as long as Pack
// may call them.
struct Heard {
	std::vector<std::pair<int32, int32>> files;
	std::vector<off_t> bytes;
	// Cancels the packer once this many bytes are in; -1 never.
	off_t cancelAt = -1;
	// Dereferenced only when cancelAt is 0 or more, so it must be set before such a pack starts;
	// Follow does that.
	TRsrcPacker* packer = nullptr;
};


void
hear_file(int32 done, int32 total, void* cookie)
{
	static_cast<Heard*>(cookie)->files.push_back({done, total});
}


void
hear_bytes(off_t done, void* cookie)
{
	Heard* heard = static_cast<Heard*>(cookie);
	heard->bytes.push_back(done);
	// With cancelAt 1 the first report of at least one byte cancels; with -1 the first test fails
	// and packer is never touched.
	if (heard->cancelAt >= 0 && done >= heard->cancelAt)
		heard->packer->Cancel();
}


class PackerTest : public ::testing::Test {
protected:
	std::string Make(const std::string& name, const std::string& data)
	{
		const std::string path = fDir.Join(name);
		WriteFile(path, data);
		return path;
	}

	// Call this before Pack. It ties the two objects both ways: the hooks write into heard, and
	// heard can cancel the packer.
	void Follow(TRsrcPacker* packer, Heard* heard)
	{
		heard->packer = packer;
		packer->SetProgressHook(hear_file, heard);
		packer->SetBytesHook(hear_bytes, heard);
	}

	ScopedTempDir fDir;
};

}	// namespace


TEST_F(PackerTest, ProgressCountsEverySourceAndTheBytesGrowToTheTotal)
{
	const std::string big(9 << 20, 'b');
	const std::string a = Make("a.png", "alpha");
	const std::string b = Make("b.png", big);
	// Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
	// the test.
	const std::string fifo = fDir.Join("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	const std::string out = Make("out.rsrc", kOldFile);

	TRsrcPacker packer;
	// Without this the pipe and the missing file would fail the pack instead of being passed over.
	packer.SetSkipUnopenable(true);
	packer.AddSource(a.c_str(), 1, "a");
	packer.AddSource(fifo.c_str(), 2, "never read");
	packer.AddSource(fDir.Join("gone.png").c_str(), 3, "gone");
	packer.AddSource(b.c_str(), 4, "b");
	Heard heard;
	Follow(&packer, &heard);
	ASSERT_EQ(packer.Pack(out.c_str()), B_OK);

	// Skipped sources still count as done, so the total stays 4 though only two of them are
	// stored.
	EXPECT_EQ(heard.files, (std::vector<std::pair<int32, int32>>{{1, 4},
		{2, 4}, {3, 4}, {4, 4}}));
	// The big source comes in pieces, each count above the one before.
	ASSERT_GT(heard.bytes.size(), 2u);
	EXPECT_TRUE(std::is_sorted(heard.bytes.begin(), heard.bytes.end()));
	// Only bytes really read count: 5 for "alpha" plus 9437184 for the big source, 9437189 in all.
	EXPECT_EQ(heard.bytes.back(), off_t(5 + big.size()));

	StrictResources strict;
	ASSERT_TRUE(StrictRead(ReadFile(out), 4, &strict));
	ASSERT_EQ(strict.resources.size(), 2u);
	EXPECT_EQ(strict.resources[0].data, "alpha");
	EXPECT_EQ(strict.resources[1].id, 4);
	EXPECT_EQ(strict.resources[1].data, big);
}


TEST_F(PackerTest, ACancelStopsWithinTheSourceAndKeepsTheOldFile)
{
	const std::string a = Make("a.png", std::string(12 << 20, 'a'));
	const std::string b = Make("b.png", "never reached");
	const std::string out = Make("out.rsrc", kOldFile);

	TRsrcPacker packer;
	packer.AddSource(a.c_str(), 1, "a");
	packer.AddSource(b.c_str(), 2, "b");
	Heard heard;
	// Any progress reaches 1, so the cancel comes from the very first byte report.
	heard.cancelAt = 1;
	Follow(&packer, &heard);
	EXPECT_EQ(packer.Pack(out.c_str()), B_CANCELED);
	// A cancel is reported against the destination, although a source was being read at the time.
	EXPECT_STREQ(packer.FailedPath(), out.c_str());

	// Stopped after the first piece of the first source.
	EXPECT_EQ(heard.bytes.size(), 1u);
	EXPECT_TRUE(heard.files.empty());
	EXPECT_EQ(ReadFile(out), kOldFile);
	// The exact listing also proves that no temporary file stays behind.
	EXPECT_EQ(EntriesOf(fDir.Path()),
		(std::vector<std::string>{"a.png", "b.png", "out.rsrc"}));
}


// The whole file but its last byte may be written: what fails is the
// very end, after every source went in.
TEST_F(PackerTest, AWriteThatFailsOnlyAtTheEndKeepsTheOldFile)
{
	const std::string a = Make("a.png", std::string(200000, 'a'));
	const std::string b = Make("b.png", "bee");
	const std::string probe = fDir.Join("probe.rsrc");
	const auto pack = [&](const std::string& out) {
		TRsrcPacker packer;
		packer.AddSource(a.c_str(), 1, "a");
		packer.AddSource(b.c_str(), 2, "b");
		return packer.Pack(out.c_str());
	};
	ASSERT_EQ(pack(probe), B_OK);
	const off_t size = std::filesystem::file_size(probe);
	// The probe only measures the finished size. It has to go, or the folder listings below would
	// show a fourth name.
	ASSERT_EQ(unlink(probe.c_str()), 0);
	const std::string out = Make("out.rsrc", kOldFile);

	// The failing limit comes first, while out still holds kOldFile; the second pass replaces it.
	for (const off_t limit : {size - 1, size}) {
		SCOPED_TRACE(limit);
		// The limit is set in a child because a lowered hard limit cannot be raised again without
		// privileges and would bind the later tests too.
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			// By default this signal kills the process at the limit; ignored, the write returns an
			// error that the packer can report.
			signal(SIGXFSZ, SIG_IGN);
			rlimit low = {rlim_t(limit), rlim_t(limit)};
			setrlimit(RLIMIT_FSIZE, &low);
			const status_t status = pack(out);
			// _exit leaves without running the parent's exit handlers or flushing its copied
			// buffers. The status is folded into 0, 1 or 2 because an exit code keeps only eight
			// bits.
			_exit(status == B_OK ? 0 : status == B_FILE_TOO_LARGE ? 1 : 2);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status));
		if (limit < size) {
			EXPECT_EQ(WEXITSTATUS(status), 1);
			EXPECT_EQ(ReadFile(out), kOldFile);
		} else {
			EXPECT_EQ(WEXITSTATUS(status), 0);
			EXPECT_EQ(std::filesystem::file_size(out), size);
		}
		EXPECT_EQ(EntriesOf(fDir.Path()),
			(std::vector<std::string>{"a.png", "b.png", "out.rsrc"}));
	}
}


TEST_F(PackerTest, OnlyAResourceFileOrAnEmptyFileIsReplaced)
{
	struct Case {
		const char*	what;
		std::string	old;
		status_t	status;
	};
	const Case cases[] = {
		{"x86 resource file", std::string("RS\0\0", 4) + "index...", B_OK},
		{"damaged x86 resource file", "RSxx", B_OK},
		{"PowerPC resource file", "Joy!resf and its header", B_OK},
		{"empty file", "", B_OK},
		{"picture", "\x89PNG\r\n\x1a\n....", B_NOT_A_RESOURCE_FILE},
		{"text", "hello, world\n", B_NOT_A_RESOURCE_FILE},
		{"one byte", "R", B_NOT_A_RESOURCE_FILE},
		{"ELF program", "\x7f" "ELF\x02\x01\x01", B_IS_A_PROGRAM},
		{"PEF program", "Joy!peffpwpc", B_IS_A_PROGRAM},
	};
	const std::string a = Make("a.png", "alpha");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// A fresh folder for each case lets the listing at the end be exactly "out".
		ScopedTempDir folder;
		const std::string out = folder.Join("out");
		WriteFile(out, c.old);
		TRsrcPacker packer;
		packer.AddSource(a.c_str(), 1, "a");
		EXPECT_EQ(packer.Pack(out.c_str()), c.status);
		if (c.status == B_OK) {
			StrictResources strict;
			EXPECT_TRUE(StrictRead(ReadFile(out), 4, &strict));
		} else {
			EXPECT_STREQ(packer.FailedPath(), out.c_str());
			EXPECT_EQ(ReadFile(out), c.old);
		}
		EXPECT_EQ(EntriesOf(folder.Path()), std::vector<std::string>{"out"});
	}
}


TEST_F(PackerTest, SpecialFilesAndHugeSourcesAreTheSourcesFault)
{
	const std::string fifo = fDir.Join("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	const std::string socketPath = fDir.Join("socket");
	const int sock = pelko_test::BindSocket(socketPath);
	ASSERT_GE(sock, 0);
	const std::string huge = Make("huge.png", "");
	// Sets the length to 4294967296 bytes, one more than 32 bits can hold, without writing any
	// data.
	ASSERT_EQ(truncate(huge.c_str(), off_t(1) << 32), 0);

	struct Case {
		std::string	source;
		status_t	status;
	};
	const Case cases[] = {
		{fifo, B_IS_A_NAMED_PIPE},
		{socketPath, B_IS_A_SOCKET},
		{"/dev/zero", B_IS_A_DEVICE},
		{huge, B_FILE_TOO_LARGE},
	};
	const std::string out = Make("out.rsrc", kOldFile);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.source);
		// Skipping is not switched on here, so a source that cannot be used ends the pack and is
		// named by FailedPath, not the destination.
		TRsrcPacker packer;
		packer.AddSource(c.source.c_str(), 1, "special");
		EXPECT_EQ(packer.Pack(out.c_str()), c.status);
		EXPECT_EQ(packer.FailedPath(), c.source);
		EXPECT_EQ(ReadFile(out), kOldFile);
	}
	close(sock);
}
