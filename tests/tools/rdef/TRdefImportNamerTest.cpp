// The names of the files a decompiled definition imports: always inside
// their folder, never one another's, never a file that must stay.

#include "TRdefImportNamer.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

const uint8 kPng[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0 };
const uint8 kJpeg[] = { 0xff, 0xd8, 0xff, 0xe0 };
const uint8 kOther[] = { 'd', 'a', 't', 'a' };

}	// namespace


TEST(TRdefImportNamerTest, NamesAreSafeInAFolder)
{
	struct Case {
		const char*	name;
		type_code	type;
		int32		id;
		std::string	stem;
	};
	const Case cases[] = {
		{ "logo", 'BBMP', 8, "logo" },
		{ "BEOS:ICON", 'VICN', 101, "BEOS_ICON" },
		{ "../../etc/passwd", 'RAWT', 1, "_._.._etc_passwd" },
		{ "..", 'RAWT', 1, "_." },
		{ ".hidden", 'RAWT', 1, "_hidden" },
		{ "a\\b*c?d\"e<f>g|h", 'RAWT', 1, "a_b_c_d_e_f_g_h" },
		{ "tab\there\n", 'RAWT', 1, "tab_here_" },
		{ "写真 1", 'RAWT', 1, "写真 1" },
		{ "bad\xff\xe3\x81utf", 'RAWT', 1, "bad___utf" },
		// No name: the type and the ID.
		{ "", 'RAWT', 5, "RAWT_5" },
		{ "", 'PNG ', -3, "PNG _-3" },
		{ "", 0x01020304, 7, "0x01020304_7" },
		{ "", 'a/b\x7f', 1, "0x612F627F_1" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_EQ(TRdefImportNamer::SafeStem(test.name, test.type, test.id),
			test.stem);
	}

	// A long name is cut at a whole character, with room to spare.
	std::string longName;
	for (int i = 0; i < 300; i++)
		longName += "あ";
	const std::string stem = TRdefImportNamer::SafeStem(longName.c_str(),
		'RAWT', 1);
	EXPECT_LE(stem.size(), 200u);
	EXPECT_GE(stem.size(), 198u);
	EXPECT_EQ(stem.size() % 3, 0u);
}


TEST(TRdefImportNamerTest, EachResourceGetsAFileOfItsOwn)
{
	ScopedTempDir dir;
	const std::string input = dir.Join("app.rsrc");
	WriteFile(input, "resources");
	const std::string output = dir.Join("app.rdef");
	// A link in the folder would write where it points; a folder cannot
	// be written at all.
	ASSERT_EQ(symlink("/etc/passwd", dir.Join("linked").c_str()), 0);
	ASSERT_EQ(mkdir(dir.Join("folder").c_str(), 0755), 0);
	WriteFile(dir.Join("old.png"), "from a former run");

	TRdefImportNamer namer(dir.Path(), { input, output });
	struct Take {
		const char*		name;
		const uint8*	head;
		size_t			headSize;
		std::string		fileName;
	};
	const Take takes[] = {
		{ "logo", kPng, sizeof(kPng), "logo.png" },
		{ "logo", kPng, sizeof(kPng), "logo-2.png" },
		// Case apart, for folders on systems that ignore it.
		{ "LOGO", kPng, sizeof(kPng), "LOGO-3.png" },
		{ "logo.png", kPng, sizeof(kPng), "logo-4.png" },
		{ "photo.JPEG", kJpeg, sizeof(kJpeg), "photo.JPEG" },
		{ "photo", kJpeg, sizeof(kJpeg), "photo.jpg" },
		{ "data", kOther, sizeof(kOther), "data" },
		{ "app.rsrc", kOther, sizeof(kOther), "app-2.rsrc" },
		{ "app.rdef", kOther, sizeof(kOther), "app-2.rdef" },
		{ "linked", kOther, sizeof(kOther), "linked-2" },
		{ "folder", kOther, sizeof(kOther), "folder-2" },
		// What an earlier run wrote is written again.
		{ "old", kPng, sizeof(kPng), "old.png" },
		{ "short", kPng, 3, "short" },
	};
	for (const Take& take : takes) {
		SCOPED_TRACE(take.name);
		EXPECT_EQ(namer.Take(take.name, 'RAWT', 1, take.head, take.headSize),
			take.fileName);
	}
}


TEST(TRdefImportNamerTest, AFileWithOtherNamesIsNotReplaced)
{
	ScopedTempDir dir;
	ScopedTempDir elsewhere;
	WriteFile(elsewhere.Join("original"), "keep me");
	ASSERT_EQ(link(elsewhere.Join("original").c_str(),
		dir.Join("shared").c_str()), 0);
	TRdefImportNamer namer(dir.Path(), {});
	EXPECT_EQ(namer.Take("shared", 'RAWT', 1, kOther, sizeof(kOther)),
		"shared-2");
}
