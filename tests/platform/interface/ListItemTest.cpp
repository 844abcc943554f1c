/*
 * Checks list items on their own, with no list or window: flags and sizes read back as they were
 * set, and a string item holds its own copy of the text.
 */
#include <ListItem.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListItemTest, KeepsItsState)
{
	BListItem item(2, false);
	EXPECT_EQ(item.OutlineLevel(), 2u);
	EXPECT_FALSE(item.IsExpanded());
	EXPECT_FALSE(item.IsSelected());
	EXPECT_TRUE(item.IsEnabled());

	item.Select();
	item.SetEnabled(false);
	item.SetExpanded(true);
	item.SetHeight(12.5f);
	item.SetWidth(80);
	EXPECT_TRUE(item.IsSelected());
	EXPECT_FALSE(item.IsEnabled());
	EXPECT_TRUE(item.IsExpanded());
	EXPECT_FLOAT_EQ(item.Height(), 12.5f);
	EXPECT_FLOAT_EQ(item.Width(), 80);

	item.Deselect();
	EXPECT_FALSE(item.IsSelected());
}


TEST(ListItemTest, StringItemKeepsItsOwnCopyOfTheText)
{
	std::string text = "first";
	BStringItem item(text.c_str());
	// Changes the caller's buffer; an item that only kept the pointer would now read "Xirst".
	text[0] = 'X';
	EXPECT_STREQ(item.Text(), "first");
	EXPECT_EQ(item.OutlineLevel(), 0u);
	EXPECT_TRUE(item.IsExpanded());

	item.SetText(text.c_str());
	text = "gone";
	// The text set above already had its first letter changed, and the item keeps it although the
	// string was reassigned since.
	EXPECT_STREQ(item.Text(), "Xirst");

	item.SetText(nullptr);
	EXPECT_EQ(item.Text(), nullptr);
}

}	// namespace
