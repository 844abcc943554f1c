// Go from the main view on the headless display: the resource file it
// writes (read back by the strict reader), the history request, the gate's
// alerts, every way writing can fail (the old destination stays as it was
// and no temporary file is left), and the progress window.
#include "mainwin/MainViewTestSupport.h"

#include "lang/CPelkoMsgIDs.h"
#include "mainwin/TCPelkoGoProgressWin.h"
#include "project/TProjProf.h"

#include <Directory.h>
#include <Errors.h>
#include <Node.h>
#include <NodeInfo.h>
#include <File.h>
#include <Resources.h>
#include <StatusBar.h>
#include <StringView.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/StrictResourceReader.h"

using namespace pelko_test;

namespace {

std::string
alert_text(int32 message, const std::string& more = "")
{
	return std::string(gxLLM.Msg(kMsgAlertHead)) + "\n\n"
		+ gxLLM.Msg(message) + more;
}


StrictResource
raw(int32 id, const std::string& name, const std::string& data)
{
	StrictResource resource;
	resource.type = 'RAWT';
	resource.id = id;
	resource.name = name;
	resource.data = data;
	return resource;
}


// Makes a folder or file unchangeable even for a privileged user, who
// passes permission bits; false where the file system cannot.
bool
set_immutable(const std::string& path, bool immutable)
{
	int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
	if (fd < 0)
		return false;
	int flags = 0;
	bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
	if (done) {
		flags = immutable ? (flags | FS_IMMUTABLE_FL)
			: (flags & ~FS_IMMUTABLE_FL);
		done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
	}
	close(fd);
	return done;
}


// Whether a file can be made in folder right now.
bool
can_create_in(const std::string& folder)
{
	const std::string probe = folder + "/.probe";
	int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
	if (fd < 0)
		return false;
	close(fd);
	unlink(probe.c_str());
	return true;
}


class GoTest : public MainViewTest {
protected:
	void TearDown() override
	{
		TCPelkoGoProgressWin::SetDelay(500000);
		MainViewTest::TearDown();
	}

	// The view with the given sources (path, ID, name) and destination.
	void Prepare(const std::vector<std::tuple<std::string, int32,
		std::string>>& sources, const std::string& dest)
	{
		Open();
		for (const auto& [path, id, name] : sources)
			AddByHand(path, std::to_string(id), name);
		SetTextOf(Field("TxtCtrlDest"), dest);
	}

	void ExpectResourceFile(const std::string& path,
		const std::vector<StrictResource>& expected)
	{
		StrictResources strict;
		ASSERT_TRUE(StrictRead(ReadFile(path), 4, &strict)) << path;
		EXPECT_EQ(strict.resources, expected);

		BNode node(path.c_str());
		BNodeInfo info(&node);
		char type[B_MIME_TYPE_LENGTH] = "";
		ASSERT_EQ(info.GetType(type), B_OK);
		EXPECT_STREQ(type, "application/x-be-resource");
	}
};

}	// namespace


TEST_F(GoTest, WritesEveryReadableSourceInListOrder)
{
	const std::string a = MakeFile("a.png", std::string(70000, 'a') + "end");
	const std::string empty = MakeFile("empty.gif", "");
	const std::string b = MakeFile("b.jpg", "\x89PNG\r\n\x1a\n\0bytes");
	const std::string gone = MakeFile("gone.png", "soon gone");
	const std::string folder = fDir.Join("folder");
	ASSERT_EQ(create_directory(folder.c_str(), 0755), B_OK);
	// Neither is read: the open would wait for a writer, or fail late.
	const std::string fifo = fDir.Join("fifo.png");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	const std::string socketPath = fDir.Join("socket.png");
	const int sock = pelko_test::BindSocket(socketPath);
	ASSERT_GE(sock, 0);
	const std::string dest = MakeFile("out.rsrc", std::string("RS\0\0", 4)
		+ "older, longer content " + std::string(100000, 'o'));
	Prepare({{b, 7, "名前"}, {gone, 8, "gone"}, {fifo, 10, "fifo"},
		{empty, 1, ""}, {folder, 9, "folder"}, {socketPath, 11, "socket"},
		{a, -5, "a"}, {b, 7, "b again"}}, dest);
	ASSERT_EQ(unlink(gone.c_str()), 0);
	SetTextOf(Field("TxtCtrlProjName"), "the project");
	const int32 requests = fWindow->CountRequests();

	AlertSeen seen = Go();
	EXPECT_EQ(seen.text, alert_text(kMsgRsrcMade));
	EXPECT_EQ(seen.type, B_INFO_ALERT);
	EXPECT_EQ(seen.buttons, std::vector<std::string>{gxLLM.Msg(kMsgOK)});

	// The listed b was updated in place by the second add, so it stands
	// once; the folder, the deleted file, the pipe and the socket are left
	// out.
	ExpectResourceFile(dest, {raw(7, "b again", ReadFile(b)),
		raw(1, "", ""), raw(-5, "a", ReadFile(a))});
	EXPECT_EQ(EntriesOf(fDir.Path()), (std::vector<std::string>{"a.png",
		"b.jpg", "empty.gif", "fifo.png", "folder", "out.rsrc",
		"socket.png"}));
	close(sock);

	// The history got the project, once per Go.
	ASSERT_EQ(fWindow->CountRequests(), requests + 1);
	BMessage request = fWindow->LastRequest();
	BMessage archive;
	ASSERT_EQ(request.FindMessage("ProjProj", &archive), B_OK);
	TProjProf sent;
	sent.Unarchive(archive);
	EXPECT_EQ(sent.fProjName, "the project");
	EXPECT_EQ(sent.fDest, dest.c_str());
	EXPECT_EQ(sent.fSItems.CountItems(), 7);
	Locked([&] { EXPECT_TRUE(Button("ButtonGo")->IsEnabled()); });
}


TEST_F(GoTest, NoSourceOpensStillMakesAnEmptyTypedFile)
{
	const std::string gone = MakeFile("gone.png", "x");
	const std::string dest = fDir.Join("new.rsrc");
	Prepare({{gone, 1, "gone"}}, dest);
	ASSERT_EQ(unlink(gone.c_str()), 0);
	AlertSeen seen = Go();
	EXPECT_EQ(seen.text, alert_text(kMsgRsrcMade));
	ExpectResourceFile(dest, {});
}


TEST_F(GoTest, TheGateSaysWhatIsMissingAndTheHistoryStillHearsOfIt)
{
	struct Case {
		bool		withSource;
		const char*	dest;
		int32		message;
	};
	const Case cases[] = {
		{false, "", kMsgNoSrc},
		{false, "/tmp/x.rsrc", kMsgNoSrc},
		{true, "", kMsgNoDest},
	};
	const std::string a = MakeFile("a.png", "a");
	for (const Case& c : cases) {
		Open();
		if (c.withSource)
			AddByHand(a, "0", "a");
		SetTextOf(Field("TxtCtrlDest"), c.dest);
		AlertSeen seen = Go();
		EXPECT_EQ(seen.text, alert_text(c.message));
		EXPECT_EQ(seen.type, B_INFO_ALERT);
		EXPECT_EQ(fWindow->CountRequests(), 1);
		Close();
	}
	// Blanks count as a destination; nothing was written anywhere else.
	EXPECT_EQ(EntriesOf(fDir.Path()), std::vector<std::string>{"a.png"});
}


TEST_F(GoTest, FailuresReportWhyAndKeepTheOldDestination)
{
	const std::string resourceFile = std::string("RS\0\0", 4)
		+ "the previous resource file, byte for byte";
	const std::string big = MakeFile("big.png", std::string(300000, 'b'));
	const std::string small = MakeFile("small.png", "s");

	struct Case {
		const char*	what;
		status_t	reason;
		// The file that stays as it was.
		std::string	old;
		// The alert names the second source as well.
		bool		namesSource;
	};
	const Case cases[] = {
		{"size limit", B_FILE_TOO_LARGE, resourceFile, false},
		{"read-only folder", B_OK, resourceFile, false},
		{"destination is a folder", B_IS_A_DIRECTORY, "", false},
		{"source ends early", B_PARTIAL_READ, resourceFile, true},
		{"source of 4 GiB", B_FILE_TOO_LARGE, resourceFile, true},
		{"name too long", B_NAME_TOO_LONG, "", false},
		{"a picture as destination", B_NOT_A_RESOURCE_FILE,
			"\x89PNG\r\n\x1a\n a photo dropped on the destination", false},
		{"a program as destination", B_IS_A_PROGRAM,
			"\x7f" "ELF\x02\x01\x01 a program", false},
		{"a PowerPC program as destination", B_IS_A_PROGRAM,
			"Joy!peffpwpc a program", false},
		{"a short file", B_NOT_A_RESOURCE_FILE, "R", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const std::string what = c.what;
		ScopedTempDir out;
		std::string dest = out.Join("dest.rsrc");
		std::string source = small;
		const std::string& old = c.old;
		WriteFile(dest, old);
		rlimit limit = {};
		if (what == "size limit") {
			source = big;
			ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
		} else if (what == "read-only folder") {
			ASSERT_EQ(chmod(dest.c_str(), 0444), 0);
			ASSERT_EQ(chmod(out.Path().c_str(), 0555), 0);
			if (can_create_in(out.Path())
					&& !(set_immutable(dest, true)
						&& set_immutable(out.Path(), true))) {
				chmod(out.Path().c_str(), 0755);
				GTEST_SKIP() << "no way to make a folder read-only here";
			}
		} else if (what == "destination is a folder") {
			unlink(dest.c_str());
			ASSERT_EQ(create_directory(dest.c_str(), 0755), B_OK);
		} else if (what == "source ends early") {
			// The kernel reports a page for this file and gives a line.
			source = "/sys/devices/system/cpu/online";
			if (access(source.c_str(), R_OK) != 0)
				GTEST_SKIP() << "no " << source;
		} else if (what == "source of 4 GiB") {
			// Sparse: refused before a byte of it is read.
			source = out.Join("huge.png");
			WriteFile(source, "");
			ASSERT_EQ(truncate(source.c_str(), off_t(1) << 32), 0);
		} else if (what == "name too long") {
			dest = out.Join(std::string(256, 'n'));
		}
		const std::vector<std::string> before = EntriesOf(out.Path());

		Prepare({{small, 1, "first"}, {source, 2, "second"}}, dest);
		if (what == "size limit") {
			signal(SIGXFSZ, SIG_IGN);
			rlimit low = limit;
			low.rlim_cur = 100000;
			ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
		}
		AlertSeen seen = Go();
		if (what == "size limit") {
			setrlimit(RLIMIT_FSIZE, &limit);
			signal(SIGXFSZ, SIG_DFL);
		}
		if (what == "read-only folder") {
			set_immutable(out.Path(), false);
			set_immutable(dest, false);
			chmod(out.Path().c_str(), 0755);
		}

		EXPECT_EQ(seen.type, B_WARNING_ALERT);
		const std::string expected = alert_text(kMsgCannotMakeRsrc, dest
			+ "\n");
		EXPECT_EQ(seen.text.substr(0, expected.size()), expected);
		if (c.reason != B_OK) {
			EXPECT_NE(seen.text.find(be_strerror(c.reason)),
				std::string::npos) << seen.text;
		}
		const std::string named = "\n" + source;
		EXPECT_EQ(seen.text.size() > named.size() && seen.text.compare(
			seen.text.size() - named.size(), named.size(), named) == 0,
			c.namesSource) << seen.text;
		if (what != "destination is a folder" && what != "name too long") {
			EXPECT_EQ(ReadFile(dest), old);
		}
		EXPECT_EQ(EntriesOf(out.Path()), before);
		Locked([&] { EXPECT_TRUE(Button("ButtonGo")->IsEnabled()); });
		Close();
	}
}


TEST_F(GoTest, ALongGoShowsItsProgressAndClosesItBeforeTheAlert)
{
	std::vector<std::tuple<std::string, int32, std::string>> sources;
	for (int32 i = 0; i < 5; i++)
		sources.push_back({MakeFile("f" + std::to_string(i), "data"), i, ""});
	Prepare(sources, fDir.Join("out.rsrc"));

	// A Go over before the delay shows nothing. The delay is one no Go of
	// five small files outlasts, even on a disk slow to sync.
	TCPelkoGoProgressWin::SetDelay(60000000);
	const int32 shown = TCPelkoGoProgressWin::CountShown();
	EXPECT_EQ(Go().text, alert_text(kMsgRsrcMade));
	EXPECT_EQ(TCPelkoGoProgressWin::CountShown(), shown);

	// With no delay the window appears, and is gone once the alert is up.
	// The write must outlast the first tick: a gigabyte to copy, where a
	// few bytes may be written before the ticker even starts.
	ASSERT_EQ(truncate(std::get<0>(sources.back()).c_str(), off_t(1) << 30),
		0);
	TCPelkoGoProgressWin::SetDelay(0);
	BPoint go = CenterOf(Button("ButtonGo"));
	std::thread clicker([go] { Screen().Click(go); });
	BAlert* alert = dynamic_cast<BAlert*>(Screen().WaitForWindow("Title"));
	ASSERT_NE(alert, nullptr);
	EXPECT_EQ(Screen().FindWindow(gxLLM.Msg(kMsgAppName)), nullptr);
	Screen().WaitUntilIdle(alert);
	BButton* ok = alert->Lock() ? alert->ButtonAt(0) : NULL;
	std::string text = alert->TextView()->Text();
	alert->Unlock();
	Screen().Click(CenterOf(ok));
	clicker.join();
	Idle();
	EXPECT_EQ(text, alert_text(kMsgRsrcMade));
	EXPECT_EQ(TCPelkoGoProgressWin::CountShown(), shown + 1);
}


// Seconds of real writing at the real delay: the window goes on
// answering, the progress shows and moves, what would change the project
// is disabled, and Cancel leaves the old file as it was.
TEST_F(GoTest, ALongGoLeavesTheWindowFreeAndCancelKeepsTheOldFile)
{
	const std::string first = MakeFile("first.png", "");
	const std::string second = MakeFile("second.png", "");
	for (const std::string& path : {first, second})
		ASSERT_EQ(truncate(path.c_str(), off_t(1) << 30), 0);
	const std::string old = std::string("RS\0\0", 4) + "the old file";
	const std::string dest = MakeFile("out.rsrc", old);
	const std::string late = MakeFile("late.png", "late");
	Prepare({{first, 1, "first"}, {second, 2, "second"}}, dest);
	const std::vector<std::string> before = EntriesOf(fDir.Path());

	Click(Button("ButtonGo"));
	BWindow* progress = dynamic_cast<BWindow*>(
		Screen().WaitForWindow(gxLLM.Msg(kMsgAppName)));
	ASSERT_NE(progress, nullptr) << "no progress came up";
	// The window's loop is free: a message to it is handled meanwhile.
	Idle();
	Locked([&] {
		for (BButton* button : {Button("ButtonGo"), Button("ButtonAdd"),
				Button("ButtonUp"), Button("ButtonDown"),
				Button("ButtonRemove")}) {
			EXPECT_FALSE(button->IsEnabled()) << button->Name();
		}
	});
	// Add is disabled as well: the list stays as it is.
	AddByHand(late, "3", "late");
	EXPECT_EQ(Rows().size(), 2u);

	TCPelkoGoProgressWin* shown
		= dynamic_cast<TCPelkoGoProgressWin*>(progress);
	ASSERT_NE(shown, nullptr);
	const auto bytes = [&] {
		Screen().WaitUntilIdle(shown);
		shown->Lock();
		const std::string text = shown->BytesView()->Text();
		shown->Unlock();
		return text;
	};
	const std::string start = bytes();
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::seconds(30);
	while (bytes() == start && std::chrono::steady_clock::now() < deadline)
		Screen().WaitUntilIdle(shown);
	EXPECT_NE(bytes(), start) << "the progress never moved";

	shown->Lock();
	const BPoint cancel = CenterOf(shown->CancelButton());
	shown->Unlock();
	AlertSeen seen = AnswerAlert([cancel] { Screen().Click(cancel); });
	Idle();
	EXPECT_EQ(seen.type, B_WARNING_ALERT);
	EXPECT_EQ(seen.text, alert_text(kMsgCannotMakeRsrc, dest + "\n"
		+ be_strerror(B_CANCELED)));
	EXPECT_EQ(Screen().FindWindow(gxLLM.Msg(kMsgAppName)), nullptr);
	EXPECT_EQ(ReadFile(dest), old);
	EXPECT_EQ(EntriesOf(fDir.Path()), before);
	Locked([&] { EXPECT_TRUE(Button("ButtonGo")->IsEnabled()); });
}


// Go writes the project as it was when Go was pressed: a renumbering, a
// drop and a new destination that come while it writes change the view,
// not the file.
TEST_F(GoTest, WhatArrivesWhileGoWritesIsNotWritten)
{
	const std::string big = MakeFile("big.png", "");
	ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);
	const std::string small = MakeFile("small.png", "small");
	const std::string late = MakeFile("late.png", "late");
	const std::string dest = fDir.Join("out.rsrc");
	const std::string other = fDir.Join("other.rsrc");
	Prepare({{big, 1, "big"}, {small, 2, "small"}}, dest);

	Click(Button("ButtonGo"));
	BMessage renumber(CPELKO_RANGE_ID);
	renumber.AddString(KOV_SIMPLE_INPUT_DATA, "100");
	Post(renumber);
	DropOnList({late});
	SetTextOf(Field("TxtCtrlDest"), other);
	EXPECT_EQ(Rows(), (std::vector<Row>{{big, 100, "big"},
		{small, 101, "small"}, {late, 102, "late"}}));
	AlertSeen seen = AnswerAlert([] {});
	Idle();
	EXPECT_EQ(seen.text, alert_text(kMsgRsrcMade));

	EXPECT_FALSE(std::filesystem::exists(other));
	BFile file(dest.c_str(), B_READ_ONLY);
	BResources resources(&file);
	struct Written {
		int32		id;
		std::string	name;
		size_t		size;
		bool operator==(const Written&) const = default;
	};
	std::vector<Written> written;
	type_code type = 0;
	int32 id = 0;
	const char* name = NULL;
	size_t size = 0;
	for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &size);
			i++)
		written.push_back({id, name, size});
	EXPECT_EQ(written, (std::vector<Written>{{1, "big", size_t(1) << 30},
		{2, "small", 5}}));
}


TEST_F(GoTest, ProgressWindowScreenshot)
{
	TCPelkoGoProgressWin* progress
		= new TCPelkoGoProgressWin(10, BMessenger(fWindow));
	progress->Show();
	// Counts coming faster than the window shows them: it shows the last.
	for (int32 done = 0; done <= 4; done++)
		progress->SetProgress(done, 10, off_t(done) * 3 << 20);
	Screen().WaitUntilIdle(progress);

	BStatusBar* bar = progress->StatusBar();
	BRect filled = progress->Lock() ? bar->BarFrame() : BRect();
	EXPECT_EQ(bar->CurrentValue(), 4);
	EXPECT_EQ(bar->MaxValue(), 10);
	EXPECT_STREQ(progress->CountView()->Text(), "4 / 10");
	EXPECT_STREQ(progress->BytesView()->Text(), "12.0 MiB");
	EXPECT_STREQ(progress->CancelButton()->Label(), gxLLM.Msg(kMsgCancel));
	progress->Unlock();
	// The bar is filled for four tenths of its width, and empty after.
	const uint32 done = PixelOf(bar, BPoint(filled.left + 10,
		(filled.top + filled.bottom) / 2));
	const uint32 todo = PixelOf(bar, BPoint(filled.right - 10,
		(filled.top + filled.bottom) / 2));
	EXPECT_NE(done, todo);
	EXPECT_EQ(todo, 0xffffffu);
	SaveScreenshot(progress, "TCPelkoGoProgressWin");
	progress->Finish();
}
