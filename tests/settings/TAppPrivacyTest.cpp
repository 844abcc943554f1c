/*
 * Checks that AnaExePath splits the start path after its last slash, which stays with the folder:
 * "/a/b/prog" gives "/a/b/" and "prog".
 */
#include "settings/TAppPrivacy.h"

#include <gtest/gtest.h>

namespace {

TEST(TAppPrivacyTest, TakesTheStartPathApart)
{
	struct Case {
		const char* path;
		const char* folder;
		const char* name;
	};
	const Case cases[] = {
		{"/a/b/prog", "/a/b/", "prog"},
		{"prog", "", "prog"},			// started by a bare name
		{"./CPelko", "./", "CPelko"},
		{"/", "/", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		// A new object for each path, so nothing is left from the previous split.
		TAppPrivacy privacy;
		privacy.AnaExePath(c.path);
		EXPECT_STREQ(privacy.ExePath().String(), c.folder);
		EXPECT_STREQ(privacy.ExeName().String(), c.name);
	}
}


TEST(TAppPrivacyTest, EmptyUntilTheStartPathIsKnown)
{
	TAppPrivacy privacy;
	EXPECT_STREQ(privacy.ExePath().String(), "");
	EXPECT_STREQ(privacy.ExeName().String(), "");
}

}	// namespace
