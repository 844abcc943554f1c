#include "FieldIndex.h"
#include "MessageField.h"

#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using BPrivate::FieldIndex;
using BPrivate::MessageField;

namespace {

// As many fields as a settings file of a few megabytes holds.
const size_t kFieldCount = 160000;
// The slots of a table reserved for that many (three quarters full at
// most), and the small window of them the names below all fall into.
const size_t kTableSize = 262144;
const size_t kWindow = 4096;


// Names an unkeyed hash (the library's own, as the index once used) puts
// into one small run of slots: loaded in turn, each would walk past all
// the ones before it.
std::vector<std::string>
colliding_names(size_t count)
{
	std::vector<std::string> names;
	names.reserve(count);
	char name[32];
	for (unsigned long candidate = 0; names.size() < count; candidate++) {
		const int length = snprintf(name, sizeof(name), "f%lx", candidate);
		const std::string_view view(name, size_t(length));
		if ((std::hash<std::string_view>()(view) & (kTableSize - 1)) < kWindow)
			names.emplace_back(view);
	}
	return names;
}


std::vector<std::unique_ptr<MessageField>>
fields_named(const std::vector<std::string>& names)
{
	std::vector<std::unique_ptr<MessageField>> fields;
	fields.reserve(names.size());
	for (const std::string& name : names)
		fields.push_back(std::make_unique<MessageField>(name, B_INT32_TYPE,
			true, sizeof(int32)));
	return fields;
}

}	// namespace


// Names made to collide cost what any names cost: a few probes each, not
// one per field already in the index. The index is filled as a message
// read from a file fills it: reserved at once, then one field after the
// other, each looked for first.
TEST(FieldIndexTest, CollidingNamesLoadInLinearProbes)
{
	const std::vector<std::string> names = colliding_names(kFieldCount);
	const auto fields = fields_named(names);

	FieldIndex index;
	index.Reserve(fields.size());
	for (const auto& field : fields) {
		ASSERT_EQ(index.Find(field->Name()), nullptr);
		index.Add(field.get());
	}
	EXPECT_EQ(index.CountFields(), kFieldCount);
	EXPECT_LT(index.Probes(), 8 * kFieldCount);

	for (const auto& field : fields)
		ASSERT_EQ(index.Find(field->Name()), field.get());
	for (size_t i = 0; i < fields.size(); i += 2)
		index.Remove(fields[i]->Name());
	EXPECT_LT(index.Probes(), 24 * kFieldCount);
	for (size_t i = 0; i < fields.size(); i++)
		ASSERT_EQ(index.Find(fields[i]->Name()),
			i % 2 == 0 ? nullptr : fields[i].get());
}

