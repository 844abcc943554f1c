// The application's resources as the build made them: build/lib/CPelko.rsrc
// (attached to the program) and build/CPelko_Eng.llm (beside it).

#include <AppDefs.h>
#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/TestSupport.h"

using namespace pelko_test;

namespace {

const std::string kAppResources = PELKO_APP_RSRC;
const std::string kEnglishCatalog = PELKO_BINARY_DIR "/CPelko_Eng.llm";
// Message IDs run from 0 to 54. Both catalogs are held to this count, so a message added to them
// needs the number raised here as well.
const int32 kMessageCount = 55;


// A text's position in the "zcLM" field is its message ID. A text that cannot be read is therefore
// added as an empty string, which keeps the later IDs in place. If the field is missing the count
// stays 0 and the result is empty, so callers check the size with a fatal assertion before they
// index it.
std::vector<std::string>
catalog_texts(const BMessage& catalog)
{
	type_code type = 0;
	int32 count = 0;
	EXPECT_EQ(catalog.GetInfo("zcLM", &type, &count), B_OK);
	EXPECT_EQ(type, type_code(B_STRING_TYPE));
	std::vector<std::string> texts;
	for (int32 i = 0; i < count; i++) {
		const char* text = nullptr;
		EXPECT_EQ(catalog.FindString("zcLM", i, &text), B_OK);
		texts.push_back(text != nullptr ? text : "");
	}
	return texts;
}


// Opens the built resource file read-only for each test and offers both catalogs as lists of
// texts. A fatal failure in SetUp() keeps the test body from running, so the tests can rely on
// open resources.
class BuiltResourcesTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fFile.SetTo(kAppResources.c_str(), B_READ_ONLY);
		ASSERT_EQ(fResources.SetTo(&fFile), B_OK)
			<< "build pelko_resources first";
	}

	// Copies the resource with its stated size, so zero bytes inside or at the end are part of the
	// result and of each comparison. A missing resource records a failure and gives an empty
	// string, which lets the caller go on.
	std::string Load(type_code type, const char* name)
	{
		size_t size = 0;
		const void* data = fResources.LoadResource(type, name, &size);
		EXPECT_NE(data, nullptr) << name;
		return data == nullptr ? ""
			: std::string(static_cast<const char*>(data), size);
	}

	// Here the resource's bytes are the flattened catalog itself, with no message around it as in
	// the English file.
	std::vector<std::string> Japanese()
	{
		std::string flat = Load('RAWT', "LLM");
		BMessage catalog;
		EXPECT_EQ(catalog.Unflatten(flat.data(), flat.size()), B_OK);
		EXPECT_EQ(catalog.what, uint32(B_SIMPLE_DATA));
		return catalog_texts(catalog);
	}

	// The English file holds an outer message, and the catalog is the message stored in it under
	// "LLM"; it has to be unwrapped before its texts can be read.
	std::vector<std::string> English()
	{
		std::string flat = ReadFile(kEnglishCatalog);
		BMessage outer;
		BMessage catalog;
		EXPECT_EQ(outer.Unflatten(flat.data(), flat.size()), B_OK);
		EXPECT_EQ(outer.FindMessage("LLM", &catalog), B_OK);
		return catalog_texts(catalog);
	}

	BFile		fFile;
	BResources	fResources;
};

}	// namespace


TEST_F(BuiltResourcesTest, IdentityOfTheApplication)
{
	// The lengths count the closing zero byte, which is stored too: this signature has 39
	// characters and so takes 40 bytes, the type below has 34 and takes 35.
	EXPECT_EQ(Load('MIMS', "BEOS:APP_SIG"),
		std::string("application/x-vnd.KOVANI-MippletonPelko", 40));
	EXPECT_EQ(Load('MIMS', "BEOS:TYPE"),
		std::string("application/x-vnd.Be-elfexecutable", 35));
	EXPECT_EQ(Load('APPF', "BEOS:APP_FLAGS"), std::string("\1\0\0\0", 4));
	EXPECT_EQ(Load('APPV', "BEOS:APP_VERSION"), std::string(340, '\0'));
	// The explicit length is needed because the data contains zero bytes; without it the string
	// would end at the first of them.
	EXPECT_EQ(Load('MSGG', "BEOS:FILE_TYPES"), std::string(
		"\x31\x42\x4f\x46\x01\x00\x00\x12\x12\x00\x00\x00\x00\x00\x00\x00"
		"\x01\x00", 18));

	// Load() finds resources by name; these look them up by type and ID, so the numbering is
	// checked as well.
	const char* name = nullptr;
	EXPECT_TRUE(fResources.GetResourceInfo('MIMS', 1, &name, NULL));
	EXPECT_STREQ(name, "BEOS:APP_SIG");
	EXPECT_TRUE(fResources.GetResourceInfo('MIMS', 2, &name, NULL));
	EXPECT_TRUE(fResources.GetResourceInfo('APPF', 1, &name, NULL));
	EXPECT_TRUE(fResources.GetResourceInfo('APPV', 1, &name, NULL));
	EXPECT_TRUE(fResources.GetResourceInfo('MSGG', 1, &name, NULL));
	int32 id = 0;
	EXPECT_TRUE(fResources.GetResourceInfo('RAWT', "LLM", &id, NULL));
	EXPECT_EQ(id, 2000);
}


// In the order of the original platform's table of application
// resources, the catalog last; nothing else.
TEST_F(BuiltResourcesTest, ResourcesInTheirOrder)
{
	struct Entry {
		type_code	type;
		int32		id;
		std::string	name;
		bool operator==(const Entry& other) const = default;
	};
	std::vector<Entry> entries;
	type_code type = 0;
	int32 id = 0;
	const char* name = nullptr;
	// Walks the resources by index until the call reports that there is none left, so an extra
	// resource would show up in the list too.
	for (int32 i = 0; fResources.GetResourceInfo(i, &type, &id, &name, NULL);
			i++) {
		entries.push_back({ type, id, name });
	}
	const std::vector<Entry> expected = {
		{ 'MIMS', 1, "BEOS:APP_SIG" }, { 'MIMS', 2, "BEOS:TYPE" },
		{ 'APPF', 1, "BEOS:APP_FLAGS" }, { 'APPV', 1, "BEOS:APP_VERSION" },
		{ 'MSGG', 1, "BEOS:FILE_TYPES" }, { 'ICON', 101, "BEOS:L:STD_ICON" },
		{ 'MICN', 101, "BEOS:M:STD_ICON" }, { 'RAWT', 2000, "LLM" },
	};
	EXPECT_TRUE(entries == expected);
	EXPECT_EQ(entries.size(), expected.size());
}


TEST_F(BuiltResourcesTest, IconsArePictures)
{
	struct Icon { type_code type; const char* name; size_t side; };
	for (const Icon& icon : { Icon{ 'ICON', "BEOS:L:STD_ICON", 32 },
			Icon{ 'MICN', "BEOS:M:STD_ICON", 16 } }) {
		SCOPED_TRACE(icon.name);
		int32 id = 0;
		EXPECT_TRUE(fResources.GetResourceInfo(icon.type, icon.name, &id,
			NULL));
		EXPECT_EQ(id, 101);
		std::string pixels = Load(icon.type, icon.name);
		// One byte for each pixel: 32 * 32 = 1024 for the large icon and 16 * 16 = 256 for the
		// small one. The check is fatal because front() below must not be called on an empty
		// string.
		ASSERT_EQ(pixels.size(), icon.side * icon.side);
		// Transparent around the picture, and several colours in it.
		EXPECT_EQ(uint8(pixels.front()), 255);
		std::set<uint8> colors(pixels.begin(), pixels.end());
		EXPECT_GE(colors.size(), 8u);
	}
}


TEST_F(BuiltResourcesTest, JapaneseCatalog)
{
	std::vector<std::string> texts = Japanese();
	ASSERT_EQ(texts.size(), size_t(kMessageCount));
	EXPECT_EQ(texts[3], "ＩＤ整列");
	EXPECT_EQ(texts[0], "みっぷるとんぺるこぉ");
	EXPECT_EQ(texts[12], "R・ＩＤ整列 ...");
	// An empty text still takes up its place; dropping it would shift each later message by one
	// ID.
	EXPECT_EQ(texts[17], "");
	EXPECT_EQ(texts[36], "S・取り込む画像（ %d 個のファイル）");
	EXPECT_EQ(texts[43], "リソースファイルを作成できません：\n");
	EXPECT_EQ(texts[49], "プロジェクト \"%s\" を削除してよろしいですか？");
	EXPECT_EQ(texts[54], "（無題）");
}


TEST_F(BuiltResourcesTest, EnglishCatalogMatchesTheJapaneseOne)
{
	std::vector<std::string> english = English();
	std::vector<std::string> japanese = Japanese();
	ASSERT_EQ(english.size(), size_t(kMessageCount));
	ASSERT_EQ(japanese.size(), size_t(kMessageCount));
	EXPECT_EQ(english[0], "Mippleton Pelko");

	// The texts are formatted with printf: the same conversions, in the
	// same order, in both languages.
	auto conversions = [](const std::string& text) {
		std::string found;
		// Takes each percent sign with the one character after it and goes on behind the pair, so
		// "%d" gives "%d" and "%%" is not read as the start of a second conversion. Widths or
		// flags would be cut off after their first character.
		for (size_t at = text.find('%'); at != std::string::npos;
				at = text.find('%', at + 2)) {
			found += text.substr(at, 2);
		}
		return found;
	};
	for (int32 id = 0; id < kMessageCount; id++) {
		EXPECT_EQ(conversions(english[id]), conversions(japanese[id]))
			<< "message " << id;
		EXPECT_EQ(english[id].empty(), japanese[id].empty())
			<< "message " << id;
	}
}


// A control's label begins with its shortcut letter; Control plus the
// letter reaches the first control whose label begins with it, so no two
// controls of one window may share one.
TEST_F(BuiltResourcesTest, ShortcutLettersOfEveryWindow)
{
	const std::map<std::string, std::vector<int32>> windows = {
		{ "main view", { 36, 31, 24, 29, 41, 22, 39, 40, 20, 37, 21, 38, 25 } },
		{ "preferences", { 33, 19, 35, 34, 28, 23, 26 } },
		{ "start ID", { 42, 23, 25 } },
		{ "confirmation", { 23, 32 } },
		{ "file panel", { 23, 30 } },
	};
	const std::vector<std::string> japanese = Japanese();
	const std::vector<std::string> english = English();
	ASSERT_EQ(english.size(), size_t(kMessageCount));
	ASSERT_EQ(japanese.size(), size_t(kMessageCount));
	// Gives the label's first letter in lower case, or 0 if it does not start with an ASCII
	// letter: "R・ＩＤ整列 ..." gives 'r', while "ＩＤ整列" starts with a full-width letter and gives 0.
	// isascii() has to come first, because isalpha() is undefined for the negative values a char
	// of a multibyte text can have.
	auto letter = [](const std::string& label) {
		char first = label.empty() ? 0 : label[0];
		return isascii(first) && isalpha(first) ? char(tolower(first)) : 0;
	};

	for (const auto& [window, labels] : windows) {
		for (const std::vector<std::string>* texts : { &japanese, &english }) {
			// Starts empty for each window and language, since a letter may be used again in
			// another window or in the other catalog.
			std::map<char, int32> seen;
			for (int32 id : labels) {
				char key = letter((*texts)[id]);
				// The box's title is not a control.
				if (key == 0 || id == 19)
					continue;
				// emplace() does not replace an existing entry, so on a clash seen[key] still
				// names the message that took the letter first.
				EXPECT_TRUE(seen.emplace(key, id).second)
					<< window << ": messages " << seen[key] << " and " << id
					<< " share the letter " << key;
			}
		}
		// This goes one way: a label with a letter in Japanese needs one in English, but an
		// English label may have a letter where the Japanese one has none.
		for (int32 id : labels) {
			if (letter(japanese[id]) != 0) {
				EXPECT_NE(letter(english[id]), 0)
					<< "English message " << id << " lacks a shortcut letter";
			}
		}
	}

	// The main view focuses its list on "s"; the menu items with a
	// Command shortcut begin with its key.
	const std::map<int32, char> fixed = { { 36, 's' }, { 7, 'g' }, { 8, 'q' },
		{ 12, 'r' } };
	// Letters are compared in lower case, so message 36, which begins with "S" in Japanese,
	// matches 's'.
	for (const auto& [id, key] : fixed) {
		EXPECT_EQ(letter(japanese[id]), key) << "message " << id;
		EXPECT_EQ(letter(english[id]), key) << "message " << id;
	}
}
