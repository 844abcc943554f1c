// BMimeType: checking and comparing type strings.
#include <MimeType.h>

#include <gtest/gtest.h>

#include <string>

TEST(MimeTypeTest, ValidTypesAndComparison)
{
	// Each invalid row breaks one rule: nothing at all, an empty half on either side, a space, a
	// parameter, a second slash. A supertype alone is valid.
	const struct {
		const char*	type;
		bool		valid;
	} cases[] = {
		{ "application/x-vnd.KOVANI-MippletonPelko", true },
		{ "text/html", true },
		{ "image", true },
		{ "", false },
		{ "text/", false },
		{ "/html", false },
		{ "text/ht ml", false },
		{ "text/html;q=1", false },
		{ "a/b/c", false },
	};
	for (const auto& test : cases)
		EXPECT_EQ(BMimeType::IsValid(test.type), test.valid) << test.type;
	EXPECT_FALSE(BMimeType::IsValid(NULL));
	// Letters alone would pass, as "image" does, so only the length can fail here.
	EXPECT_FALSE(BMimeType::IsValid(std::string(300, 'a').c_str()));

	BMimeType type("Text/HTML");
	EXPECT_EQ(type.InitCheck(), B_OK);
	EXPECT_TRUE(type == "text/html") << "without regard to case";
	BMimeType super;
	EXPECT_EQ(type.GetSupertype(&super), B_OK);
	// Comparison ignores case, but the stored spelling is kept.
	EXPECT_STREQ(super.Type(), "Text");
	EXPECT_TRUE(super.IsSupertypeOnly());
	EXPECT_TRUE(super.Contains(&type));
	EXPECT_FALSE(type.Contains(&super));

	BMimeType bad("no good");
	EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
	// A rejected string is not kept, so there is no type to return.
	EXPECT_EQ(bad.Type(), nullptr);
}
