// The help page as a user's browser shows it: rendered by headless
// Chromium into the test output, and every link and picture of it
// pointing at something that is there.
#include "common/TestSupport.h"
#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include <unistd.h>

using namespace pelko_test;

namespace {

namespace fs = std::filesystem;

// Checks the built help page first as text, then as a picture. targets_of gathers what the page
// points at, anchors_of the places in it, and check_target holds one against the other and against
// the files on disk, returning a message or "". One test runs this over the real page, another
// feeds it known good and broken targets, so a check that accepts everything would be noticed. The
// last test has the browser save a screenshot and reads its size from the PNG header.
const std::string kHelpPage = PELKO_BINARY_DIR "/CPelko.htm";
const int kWidth = 1024;
const int kHeight = 1400;


struct Target {
	std::string	attribute;	// href or src
	std::string	value;
};


// The link and picture targets of a page: href and src attributes.
std::vector<Target>
targets_of(const std::string& page)
{
	std::vector<Target> targets;
	// Group 3 holds a value in double quotes, group 4 one in single quotes; only one of them takes
	// part in a match, hence the choice below.
	const std::regex attribute("\\b(href|src)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')",
		std::regex::icase);
	for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute);
			it != std::sregex_iterator(); ++it) {
		const std::smatch& match = *it;
		targets.push_back(Target{match[1].str(),
			match[3].matched ? match[3].str() : match[4].str()});
	}
	return targets;
}


// The places of a page a fragment can name: id and name attributes.
std::set<std::string>
anchors_of(const std::string& page)
{
	std::set<std::string> anchors;
	const std::regex attribute("\\b(id|name)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')",
		std::regex::icase);
	for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute);
			it != std::sregex_iterator(); ++it) {
		const std::smatch& match = *it;
		anchors.insert(match[3].matched ? match[3].str() : match[4].str());
	}
	return anchors;
}


// A scheme such as "https:" makes a target remote, and check_target accepts it without fetching
// it. "file:" is left out because such a target can be looked up on disk.
bool
is_remote(const std::string& target)
{
	return std::regex_search(target, std::regex("^[a-zA-Z][a-zA-Z0-9+.-]*:"))
		&& target.rfind("file:", 0) != 0;
}


// What is wrong with one target of the page in folder; "" when nothing.
std::string
check_target(const Target& target, const std::string& folder,
	const std::set<std::string>& anchors)
{
	if (target.value.empty())
		return "an empty " + target.attribute;
	if (is_remote(target.value))
		return "";
	// "CPelko.htm#ja" gives the file "CPelko.htm" and the fragment "ja". Without a '#' the whole
	// value is the file, and the fragment needs its own case: npos + 1 wraps to 0 and would make
	// the whole value the fragment too.
	const size_t hash = target.value.find('#');
	std::string file = target.value.substr(0, hash);
	const std::string fragment = hash == std::string::npos ? ""
		: target.value.substr(hash + 1);
	if (file.rfind("file://", 0) == 0)
		file = file.substr(7);
	// "#en" names a place in the page itself, so the anchors passed in decide and no file is read.
	if (file.empty())
		return anchors.count(fragment) > 0 ? "" : "no anchor '" + fragment + "'";
	const fs::path path = file[0] == '/' ? fs::path(file)
		: fs::path(folder) / file;
	if (!fs::is_regular_file(path))
		return "no file " + path.string();
	if (!fragment.empty() && path.extension() == ".htm"
		&& anchors_of(ReadFile(path.string())).count(fragment) == 0) {
		return "no anchor '" + fragment + "' in " + path.string();
	}
	return "";
}


// Reads the width at byte 16 and the height at byte 20, which is why 24 bytes must be there. On
// false both results stay as they were.
bool
png_size(const std::string& data, uint32_t* width, uint32_t* height)
{
	if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
		return false;
	auto word = [&](size_t at) {
		// Highest byte first: 0, 0, 4, 0 gives 1024. The step through uint8_t keeps a byte of 0x80
		// or more from being sign-extended where char is signed.
		return uint32_t(uint8_t(data[at])) << 24
			| uint32_t(uint8_t(data[at + 1])) << 16
			| uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
	};
	*width = word(16);
	*height = word(20);
	return true;
}

}	// namespace


TEST(HelpPageTest, EveryLinkAndPictureIsThere)
{
	const std::string page = ReadFile(kHelpPage);
	const std::vector<Target> targets = targets_of(page);
	const std::set<std::string> anchors = anchors_of(page);
	// Without any target the loop would pass having checked nothing.
	ASSERT_FALSE(targets.empty());
	for (const Target& target : targets) {
		EXPECT_EQ(check_target(target, PELKO_BINARY_DIR, anchors), "")
			<< target.attribute << "=\"" << target.value << "\"";
	}
}


TEST(HelpPageTest, TheCheckFindsWhatIsBroken)
{
	// These stand for the page's own anchors in the "#" cases; the "CPelko.htm#" cases read the
	// built page instead, which must therefore have a "ja".
	const std::set<std::string> anchors = {"en", "ja"};
	struct Case {
		Target	target;
		bool	broken;
	};
	const Case cases[] = {
		{{"href", "#en"}, false},
		{{"href", "#fr"}, true},
		{{"src", "missing.png"}, true},
		{{"src", "CPelko_Eng.llm"}, false},
		{{"href", "CPelko.htm#ja"}, false},
		{{"href", "CPelko.htm#nowhere"}, true},
		{{"href", "https://www.example.com/kovani/"}, false},
		{{"src", ""}, true},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(check_target(c.target, PELKO_BINARY_DIR, anchors).empty(),
			!c.broken) << c.target.value;
	}
}


TEST(HelpPageTest, ChromiumRendersIt)
{
	ScopedTempDir dir;
	const fs::path shots = fs::path(PELKO_BINARY_DIR) / "tests" / "screenshots";
	fs::create_directories(shots);
	const std::string shot = (shots / "help_page.png").string();
	// A picture left by an earlier run must not pass for this one's, as the folder outlives the
	// test.
	fs::remove(shot);
	// A profile in the temporary folder keeps the run apart from the user's own browser data.
	const std::string profile = dir.Join("profile");
	fs::create_directories(profile);

	ProgramLaunch launch;
	launch.program = "chromium";
	// The sandbox refuses to start for the superuser; anyone else keeps it.
	if (geteuid() == 0)
		launch.arguments.push_back("--no-sandbox");
	const std::vector<std::string> flags = {"--headless", "--disable-gpu",
		"--no-first-run", "--disable-background-networking",
		"--disable-component-update", "--disable-sync",
		"--user-data-dir=" + profile, "--hide-scrollbars",
		"--window-size=" + std::to_string(kWidth) + ","
			+ std::to_string(kHeight),
		"--screenshot=" + shot, "file://" + kHelpPage};
	launch.arguments.insert(launch.arguments.end(), flags.begin(),
		flags.end());
	launch.environment = {{"HOME", dir.Path()}};
	launch.outputFolder = dir.Path();
	const ProgramOutcome outcome = RunProgram(launch);
	ASSERT_EQ(outcome.status, 0) << outcome.err;

	uint32_t width = 0;
	uint32_t height = 0;
	ASSERT_TRUE(png_size(ReadFile(shot), &width, &height)) << shot;
	EXPECT_EQ(width, uint32_t(kWidth));
	EXPECT_EQ(height, uint32_t(kHeight));
}
