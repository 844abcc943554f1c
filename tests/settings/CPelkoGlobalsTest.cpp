/*
 * Checks how the preferences and the exit state travel between the globals gxPref and gxExitState
 * and their two files in the settings folder. save_global() writes both files; load_global() reads
 * each on its own and answers whether both could be read. The globals outlive a test, so the
 * fixture resets them before and after each one and keeps the files in a scoped configuration
 * folder. Tests that load usually save or write a file first, then reset the globals, so that a
 * value found afterwards came from the file and not from the setup.
 */
#include "settings/CPelkoGlobals.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Takes the length from the list, so zero bytes are kept; a plain string literal would end at the
// first one.
std::string
bytes(std::initializer_list<unsigned char> list)
{
	return std::string(list.begin(), list.end());
}


// The prefs file with auto fill-in on and English.
const std::string kDefaultPrefsFile = bytes({
	0x31, 0x42, 0x4f, 0x46, 0x01, 0x00, 0x00, 0x2d,		// magic, checksum
	0x2d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,		// size, what 0
	0x01,
	0x0f, 'L', 'O', 'O', 'B', 0x01, 0x04, 'p', 'b', 'A', 'F', 0x01,
	0x0f, 'G', 'N', 'O', 'L', 0x04, 0x04, 'p', 'x', 'L', 'g',
		0x01, 0x00, 0x00, 0x00,
	0x00});

// The exit-state file with no project and the frame (5, 25)-(100, 100).
const std::string kDefaultExitStatesFile = bytes({
	0x31, 0x42, 0x4f, 0x46, 0x01, 0x00, 0x00, 0x50,
	0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	0x01,
	0x0b, 'G', 'G', 'S', 'M', 0x18, 0x04, 'e', 'x', 'P', 'P',
		0x12, 0x00, 0x00, 0x00,
		0x31, 0x42, 0x4f, 0x46, 0x01, 0x00, 0x00, 0x12, 0x12, 0x00,
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
		0x00, 0x00,										// padding
	0x0f, 'T', 'C', 'E', 'R', 0x10, 0x04, 'e', 'x', 'F', 'r',
		0x00, 0x00, 0xa0, 0x40, 0x00, 0x00, 0xc8, 0x41,
		0x00, 0x00, 0xc8, 0x42, 0x00, 0x00, 0xc8, 0x42,
	0x00});


// These values must match both what the records hold when newly made and the two byte tables
// above, which are compared with files saved right after a reset.
void
reset_globals()
{
	gxPref.fAutoFill = true;
	gxPref.fLang = LANG_ENGLISH;
	gxExitState.fFrame = BRect(5, 25, 100, 100);
	gxExitState.fProjMsg = BMessage();
}


void
expect_default_globals()
{
	EXPECT_TRUE(gxPref.fAutoFill);
	EXPECT_EQ(gxPref.fLang, LANG_ENGLISH);
	EXPECT_EQ(gxExitState.fFrame, BRect(5, 25, 100, 100));
	EXPECT_TRUE(gxExitState.fProjMsg.IsEmpty());
}


// Flattens into a string of exactly the needed size, both to write hand-made files and to compare
// two messages by their bytes.
std::string
flattened(const BMessage& msg)
{
	std::string data(msg.FlattenedSize(), '\0');
	EXPECT_EQ(msg.Flatten(data.data(), data.size()), B_OK);
	return data;
}


class CPelkoGlobalsTest : public testing::Test {
protected:
	void SetUp() override { reset_globals(); }
	void TearDown() override { reset_globals(); }

	std::string SettingsDir() const
	{
		return fHome.Path() + "/config/KOVANI/MippletonPelko";
	}
	std::string PrefsFile() const { return SettingsDir() + "/" + gcPrefsFile; }
	std::string ExitStatesFile() const
	{
		return SettingsDir() + "/" + gcExitStatesFile;
	}

	// Makes the folder itself, because a test may write a file before anything has been saved or
	// loaded.
	void WritePrefs(const std::string& data)
	{
		fs::create_directories(SettingsDir());
		pelko_test::WriteFile(PrefsFile(), data);
	}

	pelko_test::ScopedConfigHome	fHome;
};


// Uses newly made records and not the globals, so it needs no fixture and does not depend on
// reset_globals().
TEST(CPelkoRecordsTest, DefaultsBeforeAnythingIsRead)
{
	TPref pref;
	EXPECT_TRUE(pref.fAutoFill);
	EXPECT_EQ(pref.fLang, LANG_ENGLISH);
	TExitState state;
	EXPECT_EQ(state.fFrame, BRect(5, 25, 100, 100));
	EXPECT_TRUE(state.fProjMsg.IsEmpty());
}


TEST_F(CPelkoGlobalsTest, FirstStartCreatesTheFolderAndKeepsTheDefaults)
{
	// With no files yet the answer is false, but the call still leaves the folder in place.
	EXPECT_FALSE(load_global());
	EXPECT_TRUE(fs::is_directory(SettingsDir()));
	expect_default_globals();
}


TEST_F(CPelkoGlobalsTest, SaveWritesBothFilesByteForByte)
{
	EXPECT_TRUE(save_global());
	EXPECT_EQ(pelko_test::ReadFile(PrefsFile()), kDefaultPrefsFile);
	EXPECT_EQ(pelko_test::ReadFile(ExitStatesFile()), kDefaultExitStatesFile);
}


TEST_F(CPelkoGlobalsTest, SaveFallsBackToDotConfigWithoutXdgConfigHome)
{
	// Without the variable the files go below the home folder's .config, which the scoped home
	// places under its own path.
	unsetenv("XDG_CONFIG_HOME");
	EXPECT_TRUE(save_global());
	const std::string dir = fHome.Path() + "/home/.config/KOVANI/MippletonPelko";
	EXPECT_EQ(pelko_test::ReadFile(dir + "/" + gcPrefsFile), kDefaultPrefsFile);
	EXPECT_TRUE(fs::is_regular_file(dir + "/" + gcExitStatesFile));
}


TEST_F(CPelkoGlobalsTest, WhatWasSavedLoadsBack)
{
	BMessage project;
	project.AddString("rxPN", "proj");
	gxPref.fAutoFill = false;
	gxPref.fLang = LANG_JAPANESE;
	gxExitState.fFrame = BRect(10, 20, 300.5f, 400);
	gxExitState.fProjMsg = project;
	ASSERT_TRUE(save_global());

	// Without this reset the globals would still hold the saved values, and the checks would pass
	// even if nothing were loaded.
	reset_globals();
	EXPECT_TRUE(load_global());
	EXPECT_FALSE(gxPref.fAutoFill);
	EXPECT_EQ(gxPref.fLang, LANG_JAPANESE);
	// The place comes back; the size is the window's own.
	EXPECT_EQ(gxExitState.fFrame, BRect(10, 20, 105, 95));
	EXPECT_EQ(flattened(gxExitState.fProjMsg), flattened(project));
}


// Each file is read on its own: the good one's values arrive, and the
// answer still tells that not both were read.
TEST_F(CPelkoGlobalsTest, OneGoodFileOfTwoIsTakenButAnswersFalse)
{
	struct Case {
		const char* what;
		bool damagePrefs;
	};
	for (const Case c : {Case{"damaged prefs", true},
			Case{"damaged exit state", false}}) {
		SCOPED_TRACE(c.what);
		gxPref.fAutoFill = false;
		gxPref.fLang = LANG_JAPANESE;
		gxExitState.fFrame = BRect(10, 20, 300, 400);
		ASSERT_TRUE(save_global());
		pelko_test::WriteFile(c.damagePrefs ? PrefsFile() : ExitStatesFile(),
			"not a message");

		reset_globals();
		EXPECT_FALSE(load_global());
		// With the preferences damaged, auto fill-in stays at the reset value true; with the exit
		// state damaged, the saved false arrives. The flag therefore equals the expected value.
		EXPECT_EQ(gxPref.fAutoFill, c.damagePrefs);
		EXPECT_EQ(gxPref.fLang, c.damagePrefs ? LANG_ENGLISH : LANG_JAPANESE);
		// The saved place (10, 20) comes back with the default size of 95 by 75, giving (10, 20,
		// 105, 95); if the exit state is the damaged file, the whole default frame remains.
		EXPECT_EQ(gxExitState.fFrame, c.damagePrefs
			? BRect(10, 20, 105, 95) : BRect(5, 25, 100, 100));
	}
}


// The preferences are taken field by field: a missing field or one of
// another type keeps its default and makes the answer false; a language
// the program does not know is kept as it was stored.
TEST_F(CPelkoGlobalsTest, StoredPrefsAreTakenFieldByField)
{
	BMessage onlyAutoFill;
	onlyAutoFill.AddBool("pbAF", false);
	BMessage onlyLanguage;
	onlyLanguage.AddInt32("pxLg", LANG_JAPANESE);
	// Both fields are there under their right names but with another type; they must be passed
	// over, not converted.
	BMessage wrongTypes;
	wrongTypes.AddInt32("pbAF", 0);
	wrongTypes.AddString("pxLg", "0");
	BMessage unknownLanguage;
	unknownLanguage.AddBool("pbAF", false);
	unknownLanguage.AddInt32("pxLg", 7);

	struct Case {
		const char* what;
		const BMessage& prefs;
		bool autoFill;
		int32 lang;
		bool prefsWhole;
	};
	const Case cases[] = {
		{"only auto fill-in", onlyAutoFill, false, LANG_ENGLISH, false},
		{"only the language", onlyLanguage, true, LANG_JAPANESE, false},
		{"fields of another type", wrongTypes, true, LANG_ENGLISH, false},
		{"an unknown language", unknownLanguage, false, 7, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		reset_globals();
		// Writes a good exit state next to the preferences that are replaced below, so the answer
		// of load_global() depends on the preferences alone.
		ASSERT_TRUE(save_global());
		WritePrefs(flattened(c.prefs));

		reset_globals();
		EXPECT_EQ(load_global(), c.prefsWhole);
		EXPECT_EQ(gxPref.fAutoFill, c.autoFill);
		EXPECT_EQ(gxPref.fLang, c.lang);
	}
}


// Only a place a window could stand at is taken from the file, and never
// a size: a frame of a billion pixels each way once made every start fail
// to make the window's image.
TEST_F(CPelkoGlobalsTest, StoredFrameGivesOnlyAShowablePlace)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const BRect first(5, 25, 100, 100);
	struct Case {
		const char* what;
		BRect stored;
		BRect taken;
	};
	// A taken frame is the stored left and top plus the default size, 95 wide and 75 high: (40,
	// 60) becomes (40, 60, 135, 135). Fractions become whole numbers, so a top of -131000.7 gives
	// -131001 and a bottom of -130926. Coordinates near 131000 still pass, 140000 does not, and
	// one bad coordinate of the place gives up the whole frame. The stored right and bottom do not
	// matter, even when infinite.
	const Case cases[] = {
		{"an ordinary frame", BRect(40, 60, 640, 480), BRect(40, 60, 135, 135)},
		{"a huge size", BRect(0, 0, 1e5f, 1e5f), BRect(0, 0, 95, 75)},
		{"a negative area", BRect(300, 200, 10, 20),
			BRect(300, 200, 395, 275)},
		{"off every screen, but a place",
			BRect(-5000, 100000, -4000, 100500),
			BRect(-5000, 100000, -4905, 100075)},
		{"a fraction far out", BRect(131000.3f, -131000.7f, 131100, 0),
			BRect(131000, -131001, 131095, -130926)},
		{"a billion pixels out", BRect(-1e9f, -1e9f, 1e9f, 1e9f), first},
		{"far beyond a window system's coordinates",
			BRect(10, 140000, 20, 140010), first},
		{"NaN everywhere", BRect(nan, nan, nan, nan), first},
		{"a NaN top", BRect(10, nan, 100, 100), first},
		{"an infinite left", BRect(-inf, 10, 100, 100), first},
		{"an infinite size only", BRect(10, 20, inf, inf),
			BRect(10, 20, 105, 95)},
		{"the largest float", BRect(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX),
			first},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage stored;
		BMessage project;
		stored.AddMessage("exPP", &project);
		stored.AddRect("exFr", c.stored);
		fs::create_directories(SettingsDir());
		pelko_test::WriteFile(ExitStatesFile(), flattened(stored));

		reset_globals();
		// A frame that is neither stored nor the default, so the cases expecting the default prove
		// that loading sets it, and the others that the size is not taken from the frame held
		// before.
		gxExitState.fFrame = BRect(1, 2, 3, 4);
		load_global();
		EXPECT_EQ(gxExitState.fFrame, c.taken);
	}
}


// A frame that is no place is never written back, whatever set it.
TEST_F(CPelkoGlobalsTest, FrameThatIsNoPlaceIsNotSaved)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	gxExitState.fFrame = BRect(nan, 0, nan, 100);
	ASSERT_TRUE(save_global());
	EXPECT_EQ(pelko_test::ReadFile(ExitStatesFile()), kDefaultExitStatesFile);
}


// The flattened header's checksum over bytes 8 to 16.
void
set_checksum(std::string* data)
{
	// Adds bytes 8 to 11 and 12 to 15 as two big-endian words, then byte 16 alone, and stores the
	// sum at bytes 4 to 7 with the lowest byte first. For the default preferences that is
	// 0x2d000000 + 0 + 1 = 0x2d000001, stored as 01 00 00 2d, as in the table above.
	uint32_t sum = 0;
	for (int offset = 8; offset + 4 <= 16; offset += 4) {
		sum += (uint32_t)(unsigned char)(*data)[offset] << 24
			| (uint32_t)(unsigned char)(*data)[offset + 1] << 16
			| (uint32_t)(unsigned char)(*data)[offset + 2] << 8
			| (uint32_t)(unsigned char)(*data)[offset + 3];
	}
	sum += (unsigned char)(*data)[16];
	for (int i = 0; i < 4; i++)
		(*data)[4 + i] = (char)(sum >> (8 * i));
}


std::string
claiming_huge_size()
{
	// Sets the size field to 0x7fffffff, the largest int32, in a file of 45 bytes. The checksum is
	// made to match again, so the size itself has to be what is refused.
	std::string data = kDefaultPrefsFile;
	data[8] = (char)0xff;
	data[9] = (char)0xff;
	data[10] = (char)0xff;
	data[11] = (char)0x7f;
	set_checksum(&data);
	return data;
}


TEST_F(CPelkoGlobalsTest, DamagedPrefsFilesKeepTheDefaults)
{
	std::string foreignField = kDefaultPrefsFile;
	// The second field starts at byte 29, after 17 bytes of header and 12 of the first field, and
	// its data size is 5 bytes further on. It changes from 4 to 64, more than the file has left.
	// Byte 34 is not among the summed ones, so the checksum still matches.
	foreignField[29 + 5] = (char)0x40;		// pxLg's data size past the end
	set_checksum(&foreignField);

	struct Case {
		const char* what;
		std::string data;
	};
	const Case cases[] = {
		{"empty", ""},
		{"truncated", kDefaultPrefsFile.substr(0, kDefaultPrefsFile.size() - 6)},
		{"foreign bytes", "GIF89a\x01\x00\x01\x00 not a message at all"},
		{"huge claimed size", claiming_huge_size()},
		{"field running past the end", foreignField},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		WritePrefs(c.data);
		// Done for each case, so that a value let through by one damaged file cannot be mistaken
		// for the result of the next.
		reset_globals();
		EXPECT_FALSE(load_global());
		expect_default_globals();
	}
}

}	// namespace
