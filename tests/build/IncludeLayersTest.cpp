// The includes of the tree keep to its table of the layers: a folder
// includes only the folders it uses and the system headers it may, a kit's
// private headers stay inside the kit and its own tests, and every folder
// is in the table.
#include "build/IncludeChecker.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using pelko_test::IncludeChecker;
using pelko_test::IncludeFault;

namespace fs = std::filesystem;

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
		"app/App.cpp:2: #include Headless.h: "
			"app does not use platform/display/headless",
		"bench/Measure.cpp:3: #include mainwin/MainTestSupport.h: "
			"bench does not use tests/mainwin",
		"framework/Dialog.h:2: #include project/Item.h: "
			"framework does not use project",
		"lib/Tool.cpp:1: #include platform/app/private/Inner.h: "
			"platform/app/private/Inner.h is private to platform/app",
		"lib/Tool.cpp:2: #include tests/Support.h: lib does not use tests",
		"mainwin/Main.cpp:6: #include SDL.h: "
			"mainwin may not include sdl headers",
		"mainwin/Main.cpp:7: #include cairo.h: "
			"mainwin may not include cairo headers",
		"mainwin/Main.cpp:8: #include unistd.h: "
			"mainwin may not include posix headers",
		"platform/app/Port.h:1: #include Inner.h: a public header of "
			"platform/app includes its private platform/app/private/Inner.h",
		"platform/display/Screen.cpp:2: #include headless/Headless.h: "
			"platform/display/headless is above platform/display",
		"platform/display/sdl/Icon.cpp:2: #include High.h: "
			"platform/display/sdl does not use platform/interface",
		"platform/display/sdl/Sdl.h:1: #include ../headless/Headless.h: "
			"platform/display/sdl does not use platform/display/headless",
		"platform/support/Low.cpp:2: #include High.h: "
			"platform/interface is above platform/support",
		"platform/widgets/Widget.cpp: "
			"platform/widgets is not in cmake/Layers.txt",
		"plugins/Plugin.cpp: plugins is not in cmake/Layers.txt",
		"prefs/Win.cpp:2: #include app/App.h: app is above prefs",
		"project/Item.h:1: #include framework/Dialog.h: "
			"project does not use framework",
		"tests/lib/Peek.cpp:1: #include Inner.h: "
			"platform/app/private/Inner.h is private to platform/app",
		"tools/Pack.cpp:2: #include mainwin/Main.h: mainwin is above tools",
	};
	EXPECT_EQ(expected, described(checker.Check()));
}


// A table the build could not read either is the one fault reported.
struct BrokenTable {
	const char*	table;
	const char*	fault;
};

class IncludeLayersTableTest : public testing::TestWithParam<BrokenTable> {
};


TEST_P(IncludeLayersTableTest, ATableThatCannotBeReadIsTheFault)
{
	const BrokenTable& broken = GetParam();
	pelko_test::ScopedTempDir tree;
	fs::create_directories(tree.Join("cmake"));
	fs::create_directories(tree.Join("lib"));
	pelko_test::WriteFile(tree.Join("lib/Tool.cpp"), "#include <Low.h>\n");
	if (broken.table != nullptr)
		pelko_test::WriteFile(tree.Join("cmake/Layers.txt"), broken.table);

	IncludeChecker checker(tree.Path());
	EXPECT_EQ(std::vector<std::string>{ broken.fault },
		described(checker.Check()));
}


INSTANTIATE_TEST_SUITE_P(Tables, IncludeLayersTableTest, testing::Values(
	BrokenTable{ nullptr, "cmake/Layers.txt: cannot be read" },
	BrokenTable{ "lib | pelko_lib | platform/support | std\n"
		"platform/support | be_support | - | std\n",
		"cmake/Layers.txt:1: lib uses platform/support, "
			"which is not named above it" },
	BrokenTable{ "# the kits\nplatform/support | be_support | std\n",
		"cmake/Layers.txt:2: not a line of the table" },
	BrokenTable{ "lib | pelko_lib | - | std\nlib | pelko_lib | - | std\n",
		"cmake/Layers.txt:2: lib is named twice" }));


// The build refuses to configure a tree with a folder the table does not
// name, as the checker does, and says which table to add it to.
TEST(IncludeLayersTest, TheBuildStopsAtAFolderTheTableDoesNotName)
{
	const std::string command = std::string(PELKO_CMAKE " -DPELKO_TREE=")
		+ PELKO_SOURCE_DIR "/tests/build/fixtures/layers -P "
		PELKO_SOURCE_DIR "/tests/build/CheckLayerFolders.cmake 2>&1";
	FILE* run = popen(command.c_str(), "r");
	ASSERT_NE(run, nullptr);
	std::string output;
	char buffer[4096];
	for (size_t got; (got = fread(buffer, 1, sizeof(buffer), run)) > 0;)
		output.append(buffer, got);
	const int status = pclose(run);
	EXPECT_NE(status, 0) << output;
	EXPECT_NE(output.find("cmake/Layers.txt: not in the table: "
		"platform/widgets, plugins;"), std::string::npos) << output;
}


TEST(IncludeLayersTest, NoIncludeOfTheTreeBreaksItsLayers)
{
	IncludeChecker checker(PELKO_SOURCE_DIR);
	for (const IncludeFault& fault : checker.Check())
		ADD_FAILURE() << fault.Describe();
	// The whole tree was read, the kits and the application alike.
	EXPECT_GT(checker.FileCount(), 200u);
}
