// Helpers shared by the tests: the reference files of the original
// platform and private scratch folders.
#ifndef PELKO_TEST_SUPPORT_H
#define PELKO_TEST_SUPPORT_H

#include <string>
#include <vector>

namespace pelko_test {

// The folder of the reference files; PELKO_TESTDATA in the environment
// overrides the one the build was configured with.
std::string TestDataDir();

// Path of one reference file, or "" when the folder is absent; a test that
// needs it calls GTEST_SKIP with WhyNoTestData() as the reason.
std::string TestDataPath(const char* name);
std::string WhyNoTestData();

// Reads a whole file; fails the calling test when it cannot.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);

// The names of what a folder holds, sorted.
std::vector<std::string> EntriesOf(const std::string& folder);

// A Unix socket bound at path, a special file no program can read; its
// descriptor, or -1 when it cannot be made.
int BindSocket(const std::string& path);

// A fresh folder below the system's temporary folder, removed with all its
// contents when the object goes.
class ScopedTempDir {
public:
						ScopedTempDir();
						~ScopedTempDir();
						ScopedTempDir(const ScopedTempDir&) = delete;
	ScopedTempDir&		operator=(const ScopedTempDir&) = delete;

	const std::string&	Path() const { return fPath; }
	std::string			Join(const std::string& name) const
							{ return fPath + "/" + name; }

private:
	std::string			fPath;
};

// Points XDG_CONFIG_HOME (and HOME) at a scratch folder for the lifetime
// of the object, so settings files never touch the real user's folder.
class ScopedConfigHome {
public:
						ScopedConfigHome();
						~ScopedConfigHome();

	const std::string&	Path() const { return fDir.Path(); }

private:
	ScopedTempDir		fDir;
	std::string			fOldConfig;
	std::string			fOldHome;
	bool				fHadConfig;
	bool				fHadHome;
};

}	// namespace pelko_test

#endif	// PELKO_TEST_SUPPORT_H
