// Catalog messages and catalog files for the tests of the catalogs.
#ifndef PELKO_CATALOG_TEST_SUPPORT_H
#define PELKO_CATALOG_TEST_SUPPORT_H

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelko_test {

// The English catalog file the build writes, and the folder it lies in
// (with its closing "/", as the program takes its own folder apart).
const std::string kBuiltEnglishCatalog = PELKO_BINARY_DIR "/CPelko_Eng.llm";
const std::string kBuildDir = PELKO_BINARY_DIR "/";


inline BMessage
MakeCatalog(const std::vector<std::string>& texts)
{
	BMessage catalog(B_SIMPLE_DATA);
	for (const std::string& text : texts)
		EXPECT_EQ(catalog.AddString("zcLM", text.c_str()), B_OK);
	return catalog;
}


// A catalog file: an outer message whose field "LLM" holds the catalog.
inline void
WriteCatalogFile(const std::string& path, const BMessage& catalog)
{
	BMessage outer;
	ASSERT_EQ(outer.AddMessage("LLM", &catalog), B_OK);
	BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK) << path;
	ASSERT_EQ(outer.Flatten(&file), B_OK) << path;
}


// Catalog texts numbered as their own number: "text 0", "text 1", ...
inline std::vector<std::string>
NumberedTexts(int count)
{
	std::vector<std::string> texts;
	for (int i = 0; i < count; i++)
		texts.push_back("text " + std::to_string(i));
	return texts;
}

}	// namespace pelko_test

#endif	// PELKO_CATALOG_TEST_SUPPORT_H
