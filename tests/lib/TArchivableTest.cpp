#include "lib/TArchivable.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string
flattened(const BMessage& msg)
{
	std::string data(size_t(msg.FlattenedSize()), '\0');
	EXPECT_EQ(msg.Flatten(data.data(), ssize_t(data.size())), B_OK);
	return data;
}


// A record with two fields, and a switch that makes its Archive fail.
class TestRecord : public TArchivable {
public:
	bool Archive(BMessage* msg) override
	{
		TArchivable::Archive(msg);
		if (fArchiveFails)
			return false;
		// The result is kept in a variable so that the text is added even when adding the number
		// fails.
		bool added = msg->AddInt32("nmbr", fNumber) == B_OK;
		return msg->AddString("text", fText.String()) == B_OK && added;
	}

	bool Unarchive(const BMessage& msg) override
	{
		TArchivable::Unarchive(msg);
		bool found = FindInt32(msg, "nmbr", &fNumber) == B_OK;
		// FindString stands left of && so that it runs even when the number is missing. Swapping
		// the two would skip the text after a failed number, and a partial file would no longer
		// give up all it holds.
		return FindString(msg, "text", &fText) == B_OK && found;
	}

	// The defaults differ from the 42 and "stored" of SavedFile, so a test can tell a loaded field
	// from an untouched one.
	int32	fNumber = 7;
	BString	fText = "default";
	bool	fArchiveFails = false;
};


class TArchivableTest : public testing::Test {
protected:
	BEntry EntryFor(const std::string& path)
	{
		// BEntry does not follow links unless asked to, so for a link this entry names the link
		// itself.
		return BEntry(path.c_str());
	}

	// Names in the folder: a failed save must leave no temporary behind.
	std::vector<std::string> Listing(const std::string& folder)
	{
		std::vector<std::string> names;
		for (const auto& item : fs::directory_iterator(folder))
			names.push_back(item.path().filename().string());
		// A directory iterator promises no order, so the names are sorted before they are compared
		// with a fixed list.
		std::sort(names.begin(), names.end());
		return names;
	}

	// A good file of the record with the number 42 and the text "stored".
	std::string SavedFile()
	{
		std::string path = fDir.Join("record.arc");
		TestRecord record;
		record.fNumber = 42;
		record.fText = "stored";
		EXPECT_TRUE(record.Save(EntryFor(path)));
		return path;
	}

	pelko_test::ScopedTempDir	fDir;
};


TEST_F(TArchivableTest, SaveAndLoadRoundTrip)
{
	std::string path = SavedFile();

	TestRecord loaded;
	EXPECT_TRUE(loaded.Load(EntryFor(path)));
	EXPECT_EQ(loaded.fNumber, 42);
	EXPECT_STREQ(loaded.fText.String(), "stored");
	EXPECT_EQ(Listing(fDir.Path()), std::vector<std::string>{"record.arc"});
}


TEST_F(TArchivableTest, SaveReplacesAnExistingFile)
{
	std::string path = SavedFile();
	TestRecord record;
	record.fText = "second";
	ASSERT_TRUE(record.Save(EntryFor(path)));

	TestRecord loaded;
	EXPECT_TRUE(loaded.Load(EntryFor(path)));
	EXPECT_STREQ(loaded.fText.String(), "second");
	EXPECT_EQ(Listing(fDir.Path()), std::vector<std::string>{"record.arc"});
}


TEST_F(TArchivableTest, FailedArchiveLeavesTheOldFileAsItWas)
{
	std::string path = SavedFile();
	// The raw bytes are kept, since a load could succeed on a file that had been rewritten.
	const std::string before = pelko_test::ReadFile(path);

	TestRecord record;
	record.fArchiveFails = true;
	EXPECT_FALSE(record.Save(EntryFor(path)));
	EXPECT_EQ(pelko_test::ReadFile(path), before);
	EXPECT_EQ(Listing(fDir.Path()), std::vector<std::string>{"record.arc"});
}


// Records saved together end each as its own Save would: written where
// they can be, and where not (a failed archive, a folder in the way) the
// old file as it was; each answer belongs to its own record.
TEST_F(TArchivableTest, RecordsSavedTogetherEndAsEachSavedAlone)
{
	const std::string replaced = SavedFile();
	const std::string made = fDir.Join("made.arc");
	const std::string failing = fDir.Join("failing.arc");
	pelko_test::WriteFile(failing, "old");
	const std::string folder = fDir.Join("folder.arc");
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);

	// The failures come between the others.
	TestRecord records[4];
	records[0].fArchiveFails = true;
	records[1].fText = "replaced";
	records[3].fText = "made";
	TArchivable* const pointers[] = { &records[0], &records[1], &records[2],
		&records[3] };
	const BEntry entries[] = { EntryFor(failing), EntryFor(replaced),
		EntryFor(folder), EntryFor(made) };
	bool saved[4] = { true, false, true, false };
	TArchivable::SaveTogether(pointers, entries, saved, 4);

	EXPECT_FALSE(saved[0]);
	EXPECT_TRUE(saved[1]);
	EXPECT_FALSE(saved[2]);
	EXPECT_TRUE(saved[3]);
	TestRecord loaded;
	ASSERT_TRUE(loaded.Load(EntryFor(replaced)));
	EXPECT_STREQ(loaded.fText.String(), "replaced");
	ASSERT_TRUE(loaded.Load(EntryFor(made)));
	EXPECT_STREQ(loaded.fText.String(), "made");
	EXPECT_EQ(pelko_test::ReadFile(failing), "old");
	EXPECT_TRUE(fs::is_directory(folder));
	EXPECT_EQ(Listing(fDir.Path()), (std::vector<std::string>{ "failing.arc",
		"folder.arc", "made.arc", "record.arc" }));
}


// Root bypasses permissions, so under root a test of them runs the step in
// a child as an unprivileged user; the child's exit code is the answer.
bool
run_unprivileged(const std::function<bool()>& step)
{
	// Without root the permissions already apply, so the step runs in this process.
	if (geteuid() != 0)
		return step();
	pid_t child = fork();
	if (child == 0) {
		// The group goes first: once the user ID is given up, the process may no longer change its
		// group. Exit code 2 marks a failed switch, which the caller sees as false, just like a
		// failed step.
		if (setgid(65534) != 0 || setuid(65534) != 0)
			_exit(2);
		// _exit skips destructors and exit handlers, which belong to the parent. Whatever the step
		// changes in memory stays in the child; only files and the exit code reach the test.
		_exit(step() ? 0 : 1);
	}
	int status = 0;
	// A failed fork, a failed wait and a child ended by a signal all count as false.
	return child > 0 && waitpid(child, &status, 0) == child
		&& WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


// A folder without write permission holds no temporary file: a writable
// file is then written in its place, a read-only one stays as it was.
TEST_F(TArchivableTest, SaveIntoAReadOnlyFolderWritesOnlyAWritableFile)
{
	struct Case {
		mode_t fileMode;
		bool saved;
	};
	for (const Case c : {Case{0666, true}, Case{0444, false}}) {
		SCOPED_TRACE(testing::Message() << std::oct << c.fileMode);
		std::string path = SavedFile();
		// Under root the file belongs to root while the child is another user, so the bits for
		// others decide: 0666 lets it write, 0444 does not.
		ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
		ASSERT_EQ(chmod(fDir.Path().c_str(), 0555), 0);

		const bool saved = run_unprivileged([&] {
			TestRecord record;
			record.fText = "in place";
			return record.Save(EntryFor(path));
		});
		// The modes are restored before any check, so that the next round can save its file again
		// and the scratch folder can be cleared.
		chmod(fDir.Path().c_str(), 0700);
		chmod(path.c_str(), 0644);

		EXPECT_EQ(saved, c.saved);
		TestRecord loaded;
		EXPECT_TRUE(loaded.Load(EntryFor(path)));
		EXPECT_STREQ(loaded.fText.String(), c.saved ? "in place" : "stored");
		EXPECT_EQ(Listing(fDir.Path()),
			std::vector<std::string>{"record.arc"});
	}
}


// A settings file kept elsewhere through a link stays linked.
TEST_F(TArchivableTest, SaveThroughALinkKeepsTheLinkAndWritesItsTarget)
{
	const std::string target = SavedFile();
	const std::string link = fDir.Join("link.arc");
	// The target is relative and so resolves from the link's own folder. The text read back below
	// must be the same, which shows that the link was not made anew with a full path.
	fs::create_symlink("record.arc", link);

	TestRecord record;
	record.fText = "through the link";
	ASSERT_TRUE(record.Save(EntryFor(link)));

	EXPECT_TRUE(fs::is_symlink(link));
	EXPECT_EQ(fs::read_symlink(link), fs::path("record.arc"));
	TestRecord loaded;
	EXPECT_TRUE(loaded.Load(EntryFor(target)));
	EXPECT_STREQ(loaded.fText.String(), "through the link");
	EXPECT_EQ(Listing(fDir.Path()),
		(std::vector<std::string>{"link.arc", "record.arc"}));
}


TEST_F(TArchivableTest, SaveKeepsTheFilesPermissions)
{
	// 0664 is the telling case: a common umask of 022 would turn it into 0644 if the mode were
	// only passed when creating a file.
	for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
		const std::string path = SavedFile();
		ASSERT_EQ(chmod(path.c_str(), mode), 0);

		TestRecord record;
		ASSERT_TRUE(record.Save(EntryFor(path)));

		struct stat info;
		ASSERT_EQ(stat(path.c_str(), &info), 0);
		// The mask drops the file type bits and keeps the permission, set-ID and sticky bits.
		EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
	}
}


TEST_F(TArchivableTest, FailedRenameRemovesTheTemporaryFile)
{
	// A folder in the file's place cannot be replaced by a file.
	std::string path = fDir.Join("record.arc");
	// The inner folder also shows afterwards that the failed save did not empty the folder in its
	// way.
	fs::create_directories(path + "/inside");

	TestRecord record;
	EXPECT_FALSE(record.Save(EntryFor(path)));
	EXPECT_TRUE(fs::is_directory(path + "/inside"));
	EXPECT_EQ(Listing(fDir.Path()), std::vector<std::string>{"record.arc"});
}


TEST_F(TArchivableTest, LoadTakesThePresentFieldsAndAnswersFalseForMissing)
{
	// A record that archives only the number.
	struct OneField : TArchivable {
		bool Archive(BMessage* msg) override
		{
			return msg->AddInt32("nmbr", 5) == B_OK;
		}
	} writer;
	std::string path = fDir.Join("partial.arc");
	ASSERT_TRUE(writer.Save(EntryFor(path)));

	TestRecord loaded;
	// False here means incomplete, not unread: the number 5 has been taken over, while the text
	// keeps its default.
	EXPECT_FALSE(loaded.Load(EntryFor(path)));
	EXPECT_EQ(loaded.fNumber, 5);
	EXPECT_STREQ(loaded.fText.String(), "default");
}


TEST_F(TArchivableTest, LoadOfAMissingFileOrAFolderFails)
{
	TestRecord record;
	EXPECT_FALSE(record.Load(EntryFor(fDir.Join("missing.arc"))));
	EXPECT_FALSE(record.Load(EntryFor(fDir.Path())));
	EXPECT_EQ(record.fNumber, 7);
}


TEST_F(TArchivableTest, LoadRefusesAFileBeyondTheSizeCap)
{
	// A sparse file: refused by its size, before anything is read.
	std::string path = SavedFile();
	// One byte over the cap is the smallest size to refuse. The file still begins with a good
	// record, so a number of 7 rather than 42 shows that none of it was taken.
	fs::resize_file(path, TArchivable::kMaxFileSize + 1);

	TestRecord record;
	EXPECT_FALSE(record.Load(EntryFor(path)));
	EXPECT_EQ(record.fNumber, 7);
}


// A file the record cannot use is not lost when the record is written:
// it is kept beside, under its name and ".damaged". A file that merely
// lacks a field, or holds nothing, is replaced as usual.
TEST_F(TArchivableTest, SaveKeepsADamagedFileAside)
{
	const std::string good = pelko_test::ReadFile(SavedFile());
	BMessage foreign;
	foreign.AddInt32("othr", 1);
	foreign.AddString("more", "of another program");
	BMessage wrongTypes;
	wrongTypes.AddString("nmbr", "42");
	wrongTypes.AddInt32("text", 0);
	BMessage partial;
	partial.AddInt32("nmbr", 5);

	struct Case {
		const char* what;
		std::string data;
		bool keptAside;
	};
	const Case cases[] = {
		{"cut short", good.substr(0, good.size() - 9), true},
		{"foreign bytes", "GIF89a, not a message", true},
		{"another record's message", flattened(foreign), true},
		{"fields of other types", flattened(wrongTypes), true},
		{"a field missing", flattened(partial), false},
		{"empty", "", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const std::string path = fDir.Join("record.arc");
		fs::remove(path + TArchivable::kDamagedSuffix);
		pelko_test::WriteFile(path, c.data);

		TestRecord record;
		EXPECT_FALSE(record.Load(EntryFor(path)));
		record.fNumber = 9;
		ASSERT_TRUE(record.Save(EntryFor(path)));

		TestRecord reread;
		EXPECT_TRUE(reread.Load(EntryFor(path)));
		EXPECT_EQ(reread.fNumber, 9);
		EXPECT_EQ(fs::exists(path + TArchivable::kDamagedSuffix),
			c.keptAside);
		if (c.keptAside) {
			EXPECT_EQ(pelko_test::ReadFile(path + TArchivable::kDamagedSuffix),
				c.data);
		}
	}
}


// One copy is kept, the latest; and only of the very file found damaged,
// not of one another copy of the program wrote since.
TEST_F(TArchivableTest, OnlyTheLatestDamagedFileIsKept)
{
	const std::string path = fDir.Join("record.arc");
	const std::string aside = path + TArchivable::kDamagedSuffix;
	for (const char* damage : { "first damage", "second damage" }) {
		pelko_test::WriteFile(path, damage);
		TestRecord record;
		EXPECT_FALSE(record.Load(EntryFor(path)));
		ASSERT_TRUE(record.Save(EntryFor(path)));
	}
	EXPECT_EQ(pelko_test::ReadFile(aside), "second damage");

	pelko_test::WriteFile(path, "third damage");
	TestRecord record;
	EXPECT_FALSE(record.Load(EntryFor(path)));
	// Meanwhile another copy of the program replaced it with a good one.
	const std::string replacement = fDir.Join("other.arc");
	TestRecord other;
	other.fNumber = 11;
	ASSERT_TRUE(other.Save(EntryFor(replacement)));
	fs::rename(replacement, path);
	ASSERT_TRUE(record.Save(EntryFor(path)));
	EXPECT_EQ(pelko_test::ReadFile(aside), "second damage");
	EXPECT_EQ(Listing(fDir.Path()),
		(std::vector<std::string>{"record.arc", "record.arc.damaged"}));
}


// A name that is no regular file is neither waited on nor written: a pipe
// would hold the reader until some writer came and swallow what is
// written into it, a device is nobody's settings.
TEST_F(TArchivableTest, SpecialFilesAreNeitherReadNorWritten)
{
	const std::string fifo = fDir.Join("fifo.arc");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	const std::string device = fDir.Join("device.arc");
	fs::create_symlink("/dev/zero", device);

	for (const std::string& path : { fifo, device }) {
		SCOPED_TRACE(path);
		TestRecord record;
		EXPECT_FALSE(record.Load(EntryFor(path)));
		EXPECT_EQ(record.fNumber, 7);
		EXPECT_FALSE(record.Save(EntryFor(path)));
	}
	EXPECT_TRUE(fs::is_fifo(fifo));
	EXPECT_TRUE(fs::is_symlink(device));
	EXPECT_EQ(Listing(fDir.Path()),
		(std::vector<std::string>{"device.arc", "fifo.arc"}));
}


TEST(TArchivableFindTest, CopiesOnlyWhatIsThere)
{
	BMessage msg;
	msg.AddString("s", "zero");
	msg.AddString("s", "one");
	msg.AddRect("r", BRect(1, 2, 3, 4));
	BMessage inner('innr');
	msg.AddMessage("m", &inner);
	msg.AddInt32("i", -9);
	msg.AddFloat("f", 1.5f);
	msg.AddDouble("d", 2.25);
	msg.AddBool("b", true);

	// Each variable starts with a value that differs from the one in the message, so a find that
	// reports success without copying would be caught.
	BString str("old");
	const char* text = "old";
	BRect rect(9, 9, 9, 9);
	BMessage message('old ');
	int32 number = 3;
	float real = 3;
	double precise = 3;
	bool flag = false;

	// The index counts from zero, so 1 is the second string; the form without an index takes the
	// first.
	EXPECT_EQ(TArchivable::FindString(msg, "s", 1, &str), B_OK);
	EXPECT_STREQ(str.String(), "one");
	EXPECT_EQ(TArchivable::FindString(msg, "s", &text), B_OK);
	EXPECT_STREQ(text, "zero");
	EXPECT_EQ(TArchivable::FindRect(msg, "r", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	EXPECT_EQ(TArchivable::FindMessage(msg, "m", &message), B_OK);
	EXPECT_EQ(message.what, (uint32)'innr');
	EXPECT_EQ(TArchivable::FindInt32(msg, "i", &number), B_OK);
	EXPECT_EQ(number, -9);
	EXPECT_EQ(TArchivable::FindFloat(msg, "f", &real), B_OK);
	EXPECT_FLOAT_EQ(real, 1.5f);
	EXPECT_EQ(TArchivable::FindDouble(msg, "d", &precise), B_OK);
	EXPECT_DOUBLE_EQ(precise, 2.25);
	EXPECT_EQ(TArchivable::FindBool(msg, "b", &flag), B_OK);
	EXPECT_TRUE(flag);

	// Missing fields, a missing index and a field of another type keep
	// every place as it was and pass the find call's status on.
	BMessage empty;
	// Two strings are stored under "s", at 0 and 1, which makes 2 the first missing index.
	EXPECT_EQ(TArchivable::FindString(msg, "s", 2, &str), B_BAD_INDEX);
	EXPECT_EQ(TArchivable::FindString(msg, "i", &text), B_BAD_TYPE);
	EXPECT_EQ(TArchivable::FindRect(empty, "r", &rect), B_NAME_NOT_FOUND);
	EXPECT_EQ(TArchivable::FindMessage(empty, "m", &message),
		B_NAME_NOT_FOUND);
	EXPECT_EQ(TArchivable::FindInt32(msg, "b", &number), B_BAD_TYPE);
	EXPECT_EQ(TArchivable::FindFloat(empty, "f", &real), B_NAME_NOT_FOUND);
	EXPECT_EQ(TArchivable::FindDouble(empty, "d", &precise),
		B_NAME_NOT_FOUND);
	EXPECT_EQ(TArchivable::FindBool(empty, "b", &flag), B_NAME_NOT_FOUND);
	// These are the values from the successful finds above, so the failed ones wrote nothing.
	EXPECT_STREQ(str.String(), "one");
	EXPECT_STREQ(text, "zero");
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	EXPECT_EQ(message.what, (uint32)'innr');
	EXPECT_EQ(number, -9);
	EXPECT_FLOAT_EQ(real, 1.5f);
	EXPECT_DOUBLE_EQ(precise, 2.25);
	EXPECT_TRUE(flag);
}


TEST(TArchivableFindTest, FindRefCopiesTheReference)
{
	pelko_test::ScopedTempDir dir;
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(dir.Path().c_str(), &ref), B_OK);
	BMessage msg;
	msg.AddRef("ref", &ref);

	entry_ref found;
	EXPECT_EQ(TArchivable::FindRef(msg, "ref", &found), B_OK);
	EXPECT_EQ(found, ref);
	entry_ref kept = found;
	// Only one ref is stored, so index 1 must fail and leave the ref found before in place.
	EXPECT_NE(TArchivable::FindRef(msg, "ref", 1, &found), B_OK);
	EXPECT_EQ(found, kept);
}

}	// namespace
