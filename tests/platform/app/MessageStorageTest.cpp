// How a message keeps its fields: found by name however many there are and
// whatever was removed or renamed before, and items of varying size kept
// apart through every change.

#include <Message.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string
name_of(int i)
{
	// Each number gives its own name, so a test can work out any field's name again from its index
	// alone.
	return "field " + std::to_string(i);
}

}	// namespace


TEST(MessageStorageTest, ManyFieldsAreFoundAfterRemovalsAndRenames)
{
	// A multiple of 3, so the removal loop takes exactly kCount / 3 = 1000 fields and the count
	// checked later has no rounding in it.
	const int kCount = 3000;
	BMessage message;
	for (int i = 0; i < kCount; i++)
		ASSERT_EQ(message.AddInt32(name_of(i).c_str(), i), B_OK);
	// Removed: every third; renamed: every fifth that is left.
	for (int i = 0; i < kCount; i += 3)
		ASSERT_EQ(message.RemoveName(name_of(i).c_str()), B_OK);
	// Visits 1, 6, 11 and so on, the numbers where i % 5 == 1. Multiples of 3 such as 6 are
	// skipped because they are already gone.
	for (int i = 1; i < kCount; i += 5) {
		if (i % 3 != 0) {
			ASSERT_EQ(message.Rename(name_of(i).c_str(),
				("renamed " + std::to_string(i)).c_str()), B_OK);
		}
	}
	for (int i = 0; i < kCount; i++) {
		SCOPED_TRACE(i);
		// Reset on each pass, so a failed lookup can't pass the last check with a number left from
		// an earlier field.
		int32 value = -1;
		const bool removed = i % 3 == 0;
		const bool renamed = !removed && i % 5 == 1;
		EXPECT_EQ(message.FindInt32(name_of(i).c_str(), &value),
			removed || renamed ? B_NAME_NOT_FOUND : B_OK);
		if (renamed) {
			EXPECT_EQ(message.FindInt32(("renamed " + std::to_string(i))
				.c_str(), &value), B_OK);
		}
		if (!removed) {
			EXPECT_EQ(value, i);
		}
	}
	// Renaming must not change the count: 3000 - 1000 leaves 2000 names.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), kCount - kCount / 3);

	// Down to a few fields and up again.
	for (int i = 0; i < kCount; i++)
		message.RemoveName(name_of(i).c_str());
	// The loop above misses the 400 fields now called "renamed ...", so this call clears them
	// before the names are used again.
	message.MakeEmpty();
	for (int i = 0; i < 20; i++)
		ASSERT_EQ(message.AddInt32(name_of(i).c_str(), i), B_OK);
	int32 value = -1;
	EXPECT_EQ(message.FindInt32(name_of(19).c_str(), &value), B_OK);
	EXPECT_EQ(value, 19);
}


TEST(MessageStorageTest, VariableSizeItemsStayApartThroughChanges)
{
	struct Step {
		const char*	what;
		std::function<void(BMessage&)> change;
		std::vector<std::string> items;
	};
	auto text = [](BMessage& message) {
		std::vector<std::string> items;
		const char* item;
		for (int32 i = 0; message.FindString("t", i, &item) == B_OK; i++)
			items.push_back(item);
		return items;
	};
	const std::vector<Step> steps = {
		{ "one", [](BMessage& m) { m.AddString("t", "first"); }, { "first" } },
		{ "two", [](BMessage& m) { m.AddString("t", ""); }, { "first", "" } },
		{ "three", [](BMessage& m) { m.AddString("t", "a longer third item"); },
			{ "first", "", "a longer third item" } },
		{ "replace the middle", [](BMessage& m) {
				m.ReplaceString("t", 1, "middle"); },
			{ "first", "middle", "a longer third item" } },
		{ "remove the first", [](BMessage& m) { m.RemoveData("t", 0); },
			{ "middle", "a longer third item" } },
		{ "remove the last", [](BMessage& m) { m.RemoveData("t", 1); },
			{ "middle" } },
		{ "add again", [](BMessage& m) { m.AddString("t", "end"); },
			{ "middle", "end" } },
	};
	auto read_back = [](const BMessage& message, BMessage* read) {
		ssize_t size = message.FlattenedSize();
		std::string bytes(size_t(size), '\0');
		ASSERT_EQ(message.Flatten(bytes.data(), size), B_OK);
		ASSERT_EQ(read->Unflatten(bytes.data()), B_OK);
		EXPECT_EQ(read->FlattenedSize(), size);
	};
	// Also on a message just read, whose fields keep their items in memory
	// of the message's until they change; another field's item stays where
	// it is meanwhile.
	for (bool readFirst : { false, true }) {
		BMessage message;
		ASSERT_EQ(message.AddString("other", "stays"), B_OK);
		for (const Step& step : steps) {
			SCOPED_TRACE(std::string(step.what) + (readFirst ? ", read" : ""));
			if (readFirst)
				read_back(BMessage(message), &message);
			const char* other = nullptr;
			ASSERT_EQ(message.FindString("other", &other), B_OK);
			step.change(message);
			EXPECT_EQ(text(message), step.items);
			const char* otherAfter = nullptr;
			ASSERT_EQ(message.FindString("other", &otherAfter), B_OK);
			EXPECT_EQ(otherAfter, other);
			EXPECT_STREQ(other, "stays");

			// The flattened form agrees, and reads back the same.
			BMessage copy(message);
			EXPECT_EQ(text(copy), step.items);
			BMessage read;
			read_back(message, &read);
			EXPECT_EQ(text(read), step.items);
		}
	}
}
