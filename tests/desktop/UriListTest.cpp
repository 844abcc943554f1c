// The list of files another program drops: which lines name a file of this
// machine, and which file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UriList.h"

using BPrivate::UriList;

namespace {

// The machine's own name as handed to the parser. The cases below match it whole and in either
// letter case: PELKO-HOST is this machine, while pelko and pelko-host-2 are others.
const char* const kHost = "pelko-host";

}	// namespace


TEST(UriListTest, FileUrisOfThisMachineReadAsTheirPaths)
{
	struct Case {
		const char*	uri;
		const char*	path;		// nullptr: names no file here
	};
	// Escapes are expected to decode once, to bytes: %E7%94%BB becomes the three UTF-8 bytes of
	// one character, and 100%25.png becomes 100%.png. An escaped # or ? belongs to the name,
	// whereas a bare one makes the URI name no file.
	const Case cases[] = {
		{ "file:///home/a/b.png", "/home/a/b.png" },
		{ "file:///home/a/two%20words.png", "/home/a/two words.png" },
		{ "file:///tmp/%E7%94%BB%E5%83%8F.png", "/tmp/画像.png" },
		{ "file:///tmp/%e7%94%bb.png", "/tmp/画.png" },
		{ "file:///tmp/100%25.png", "/tmp/100%.png" },
		{ "file:///tmp/a%23b%3Fc", "/tmp/a#b?c" },
		{ "FILE:///tmp/upper", "/tmp/upper" },
		{ "file://localhost/tmp/local", "/tmp/local" },
		{ "file://LocalHost/tmp/local", "/tmp/local" },
		{ "file://pelko-host/tmp/named", "/tmp/named" },
		{ "file://PELKO-HOST/tmp/named", "/tmp/named" },
		{ "file:/tmp/short", "/tmp/short" },
		{ "file:///tmp/raw space", "/tmp/raw space" },
		{ "file:///", "/" },
		// Another machine's files, or no file at all.
		{ "file://other-host/tmp/x", nullptr },
		{ "file://pelko/tmp/x", nullptr },
		{ "file://pelko-host-2/tmp/x", nullptr },
		{ "file://pelko-host", nullptr },
		{ "http://example.com/x.png", nullptr },
		{ "smb://server/share/x.png", nullptr },
		{ "trash:///x.png", nullptr },
		{ "/tmp/plain-path", nullptr },
		{ "relative.png", nullptr },
		{ "file:", nullptr },
		{ "file:relative", nullptr },
		{ "file", nullptr },
		{ "", nullptr },
		// Paths that would read as some other file.
		{ "file:///tmp/nul%00tail", nullptr },
		{ "file:///tmp/a%2Fsrc%2Fone.png", nullptr },
		{ "file:///tmp/a%2fb", nullptr },
		{ "file:///tmp/cut%2", nullptr },
		{ "file:///tmp/cut%", nullptr },
		{ "file:///tmp/bad%zz", nullptr },
		{ "file:///tmp/bad%2g", nullptr },
		{ "file:///tmp/a#fragment", nullptr },
		{ "file:///tmp/a?query", nullptr },
		{ "file:///tmp/new\nline", nullptr },
		{ "file:///tmp/tab\tx", nullptr },
	};
	for (const Case& test : cases) {
		// No case expects this value, so a call that reports success without writing the path
		// fails the comparison below.
		std::string path = "untouched";
		const bool local = UriList::LocalPath(test.uri, kHost, &path);
		EXPECT_EQ(local, test.path != nullptr) << test.uri;
		// The path is compared only when one is expected and was reported; a std::string must not
		// be compared with a null pointer.
		if (test.path != nullptr && local) {
			EXPECT_EQ(path, test.path) << test.uri;
		}
	}

	// Should the machine have no name, only the forms without one are its.
	std::string path;
	EXPECT_TRUE(UriList::LocalPath("file://localhost/a", "", &path));
	EXPECT_FALSE(UriList::LocalPath("file://x/a", "", &path));
}


TEST(UriListTest, ListsKeepTheirOrderAndSkipWhatNamesNoFile)
{
	// Nine lines, of which three name files. They also vary the endings: /tmp/two ends in a bare
	// newline and /tmp/three in none. The zero-byte line is built with its length, 16 + 1 + 4 + 2
	// = 23, because a plain literal would stop at the NUL.
	const std::string list = std::string("relative-first\r\n")
		+ "# a comment, not a file\r\n"
		+ "file:///tmp/one\r\n"
		+ "\r\n"
		+ "http://example.com/two\r\n"
		+ "file:///tmp/two\n"
		+ "file:///tmp/nul%00\r\n"
		+ std::string("file:///tmp/zero\0byte\r\n", 23)
		+ "file:///tmp/three";
	EXPECT_EQ(UriList::LocalPaths(list, kHost),
		(std::vector<std::string>{ "/tmp/one", "/tmp/two", "/tmp/three" }));
	EXPECT_TRUE(UriList::LocalPaths("", kHost).empty());
	EXPECT_TRUE(UriList::LocalPaths("\r\n\r\n\n", kHost).empty());

	std::string huge;
	for (int i = 0; i < 50000; i++)
		huge += "file:///tmp/f" + std::to_string(i) + "\r\n";
	const std::vector<std::string> paths = UriList::LocalPaths(huge, kHost);
	// Asserted rather than expected, since back() on an empty vector is undefined.
	ASSERT_EQ(paths.size(), 50000u);
	EXPECT_EQ(paths.back(), "/tmp/f49999");
}

