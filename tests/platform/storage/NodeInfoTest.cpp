/*
 * Checks how BNodeInfo stores a file's type in the extended attribute user.mime_type. The fixture
 * makes a file and probes whether its file system accepts user attributes, skipping the tests
 * where it does not. The tests go through BNodeInfo on a BFile or BNode, and use getxattr and
 * setxattr on the same path to see or prepare the raw bytes.
 */
#include <NodeInfo.h>

#include <File.h>
#include <Node.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/xattr.h>

using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

class NodeInfoTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fPath = fTemp.Join("file");
		WriteFile(fPath, "data");
		// The type lives in a user attribute; some file systems (older
		// tmpfs) have none.
		if (setxattr(fPath.c_str(), "user.probe", "1", 1, 0) != 0)
			GTEST_SKIP() << "the temporary folder's file system has no user "
				"extended attributes; the type cannot be stored there";
		// The probe goes away again, so each test starts without the attribute it left.
		removexattr(fPath.c_str(), "user.probe");
	}

	ScopedTempDir fTemp;
	std::string fPath;
};


TEST_F(NodeInfoTest, TypeRoundTripsThroughTheUserAttribute)
{
	BFile file(fPath.c_str(), B_READ_WRITE);
	BNodeInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	char type[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);

	ASSERT_EQ(info.SetType("application/x-be-resource"), B_OK);
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "application/x-be-resource");

	// Stored the way other desktop programs expect it: no NUL.
	char raw[64];
	ssize_t length = getxattr(fPath.c_str(), "user.mime_type", raw,
		sizeof(raw));
	// The raw length is compared as well, so a stored NUL would show as a 26th byte. A failed read
	// gives -1, which becomes an empty string and a plain mismatch.
	EXPECT_EQ(std::string(raw, length > 0 ? length : 0),
		"application/x-be-resource");

	// A null type removes the stored one, after which reading reports B_ENTRY_NOT_FOUND as at the
	// start.
	ASSERT_EQ(info.SetType(nullptr), B_OK);
	EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);
}


TEST_F(NodeInfoTest, ReadOnlyNodesCarryTypesAndTypesWrittenWithANulRead)
{
	// Ten bytes are the nine characters of image/png and the NUL, as a program that stores the
	// terminator would write them.
	ASSERT_EQ(setxattr(fPath.c_str(), "user.mime_type", "image/png", 10, 0),
		0);
	BNode node(fPath.c_str());
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "image/png");
	EXPECT_EQ(info.SetType("text/plain"), B_OK);
}


TEST_F(NodeInfoTest, BadTypesAndNodesAreRefused)
{
	BFile file(fPath.c_str(), B_READ_WRITE);
	BNodeInfo info(&file);
	// This many characters leave no room for the NUL in a buffer of B_MIME_TYPE_LENGTH.
	std::string tooLong(B_MIME_TYPE_LENGTH, 'x');
	EXPECT_EQ(info.SetType(tooLong.c_str()), B_BAD_VALUE);
	EXPECT_EQ(info.GetType(nullptr), B_BAD_VALUE);

	BNodeInfo none;
	char type[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(none.InitCheck(), B_NO_INIT);
	EXPECT_EQ(none.GetType(type), B_NO_INIT);
	EXPECT_EQ(none.SetType("text/plain"), B_NO_INIT);
	BNode unset;
	// An unset node passes on its own status, while a null pointer is a bad argument.
	EXPECT_EQ(none.SetTo(&unset), B_NO_INIT);
	EXPECT_EQ(none.SetTo(nullptr), B_BAD_VALUE);
}
