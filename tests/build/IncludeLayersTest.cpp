// The includes of the tree keep to its layers: lower folders never include
// higher ones, folders of one layer never include each other, and a kit's
// private headers stay inside the kit and its own tests.
#include "build/IncludeChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using pelko_test::IncludeChecker;
using pelko_test::IncludeFault;

namespace {

std::vector<std::string>
described(const std::vector<IncludeFault>& faults)
{
	std::vector<std::string> lines;
	for (const IncludeFault& fault : faults)
		lines.push_back(fault.Describe());
	std::sort(lines.begin(), lines.end());
	return lines;
}

}	// namespace


TEST(IncludeLayersTest, AFakeTreeShowsEveryKindOfFault)
{
	IncludeChecker checker(PELKO_SOURCE_DIR "/tests/build/fixtures/layers");
	const std::vector<std::string> expected = {
		"framework/Dialog.h:2: #include project/Item.h: "
			"framework and project include each other",
		"lib/Tool.cpp:1: #include platform/app/private/Inner.h: "
			"platform/app/private/Inner.h is private to platform/app",
		"lib/Tool.cpp:2: #include tests/Support.h: "
			"tests/Support.h lies outside the layers",
		"platform/app/Port.h:1: #include Inner.h: a public header of "
			"platform/app includes its private platform/app/private/Inner.h",
		"platform/display/Screen.cpp:2: #include headless/Headless.h: "
			"platform/display/headless is above platform/display",
		"platform/display/sdl/Icon.cpp:2: #include High.h: "
			"platform/interface is above platform/display/sdl",
		"platform/support/Low.cpp:2: #include High.h: "
			"platform/interface is above platform/support",
		"platform/widgets/Widget.cpp: platform/widgets has no layer",
		"prefs/Win.cpp:2: #include app/App.h: app is above prefs",
		"project/Item.h:1: #include framework/Dialog.h: "
			"project and framework include each other",
		"tests/lib/Peek.cpp:1: #include Inner.h: "
			"platform/app/private/Inner.h is private to platform/app",
	};
	EXPECT_EQ(expected, described(checker.Check()));
}


TEST(IncludeLayersTest, NoIncludeOfTheTreeBreaksItsLayers)
{
	IncludeChecker checker(PELKO_SOURCE_DIR);
	for (const IncludeFault& fault : checker.Check())
		ADD_FAILURE() << fault.Describe();
	// The whole tree was read, the kits and the application alike.
	EXPECT_GT(checker.FileCount(), 200u);
}
