/*
 * Gives tests their reference files, small file helpers, and guards that undo their effect when
 * they go. ScopedConfigHome holds a ScopedTempDir as a member, so the folder exists before the
 * variables point into it and is deleted only after they are restored. The environment belongs to
 * the whole process, so guards that overlap must end in the reverse order of their making.
 */
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pelko_test {

std::string
TestDataDir()
{
	if (const char* dir = getenv("PELKO_TESTDATA"))
		return dir;
	return PELKO_TESTDATA_DIR;
}


std::string
TestDataPath(const char* name)
{
	fs::path path = fs::path(TestDataDir()) / name;
	// With an error code the check yields false instead of throwing, so a missing folder leads to
	// a skipped test.
	std::error_code error;
	if (!fs::is_regular_file(path, error))
		return "";
	return path.string();
}


std::string
WhyNoTestData()
{
	return "reference files not found in " + TestDataDir()
		+ " (set PELKO_TESTDATA to their folder)";
}


std::string
ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	// The expectation does not end the function: a file that cannot be opened fails the test, and
	// the caller still gets an empty string.
	EXPECT_TRUE(in.good()) << "cannot read " << path;
	std::ostringstream data;
	data << in.rdbuf();
	return data.str();
}


void
WriteFile(const std::string& path, const std::string& data)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(data.data(), data.size());
	EXPECT_TRUE(out.good()) << "cannot write " << path;
}


std::vector<std::string>
EntriesOf(const std::string& folder)
{
	std::vector<std::string> names;
	for (const auto& entry : fs::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	// Directory order is unspecified; sorting lets tests compare whole lists.
	std::sort(names.begin(), names.end());
	return names;
}


int
BindSocket(const std::string& path)
{
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// The closing zero must fit too: with the 108 bytes Linux gives sun_path, 107 characters pass
	// and 108 are refused.
	if (path.size() >= sizeof(address.sun_path))
		return -1;
	std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
	const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
	if (sock < 0)
		return -1;
	if (bind(sock, reinterpret_cast<const sockaddr*>(&address),
			sizeof(address)) != 0) {
		close(sock);
		return -1;
	}
	return sock;
}


ScopedTempDir::ScopedTempDir()
{
	std::string pattern = (fs::temp_directory_path() / "pelko-test-XXXXXX")
		.string();
	// mkdtemp writes the chosen name over the X's in pattern itself.
	if (mkdtemp(pattern.data()) == nullptr)
		ADD_FAILURE() << "cannot create a temporary folder";
	fPath = pattern;
}


ScopedTempDir::~ScopedTempDir()
{
	std::error_code error;
	fs::remove_all(fPath, error);
}


// The flag keeps a variable that was unset apart from one set to an empty value.
static void
restore_variable(const char* name, bool had, const std::string& value)
{
	if (had)
		setenv(name, value.c_str(), 1);
	else
		unsetenv(name);
}


ScopedConfigHome::ScopedConfigHome()
	:
	fHadConfig(getenv("XDG_CONFIG_HOME") != nullptr),
	fHadHome(getenv("HOME") != nullptr)
{
	if (fHadConfig)
		fOldConfig = getenv("XDG_CONFIG_HOME");
	if (fHadHome)
		fOldHome = getenv("HOME");
	setenv("XDG_CONFIG_HOME", (fDir.Path() + "/config").c_str(), 1);
	setenv("HOME", (fDir.Path() + "/home").c_str(), 1);
}


ScopedConfigHome::~ScopedConfigHome()
{
	restore_variable("XDG_CONFIG_HOME", fHadConfig, fOldConfig);
	restore_variable("HOME", fHadHome, fOldHome);
}

}	// namespace pelko_test
