// A stand-in for the desktop's opener (xdg-open), put first on PATH for
// the life of the object: it records how it was run and exits with the
// status given, so no test ever opens a real document or browser.
#ifndef PELKO_OPENER_TEST_SUPPORT_H
#define PELKO_OPENER_TEST_SUPPORT_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "common/TestSupport.h"

namespace pelko_test {

class RecordingOpener {
public:
	explicit RecordingOpener(int status = 0)
		:
		fOldPath(getenv("PATH") != nullptr ? getenv("PATH") : "")
	{
		// The count is put in place last and whole: once it is there, the
		// argument is too, also for a test watching from another process.
		const std::string script = "#!/bin/sh\n"
			"printf '%s' \"$1\" > '" + fDir.Join("argument") + "'\n"
			"printf '%s' \"$#\" > '" + fDir.Join("count.new") + "'\n"
			"mv '" + fDir.Join("count.new") + "' '" + fDir.Join("count")
			+ "'\n"
			"exit " + std::to_string(status) + "\n";
		WriteFile(fDir.Join("xdg-open"), script);
		chmod(fDir.Join("xdg-open").c_str(), 0755);
		setenv("PATH", (fDir.Path() + ":" + fOldPath).c_str(), 1);
	}

	~RecordingOpener()
	{
		setenv("PATH", fOldPath.c_str(), 1);
	}

	RecordingOpener(const RecordingOpener&) = delete;
	RecordingOpener& operator=(const RecordingOpener&) = delete;

	bool Ran() const
	{
		return std::filesystem::exists(fDir.Join("count"));
	}

	// The number of arguments, and the first one, of the last run.
	std::string ArgumentCount() const { return ReadFile(fDir.Join("count")); }
	std::string Argument() const { return ReadFile(fDir.Join("argument")); }

private:
	ScopedTempDir	fDir;
	std::string		fOldPath;
};

}	// namespace pelko_test

#endif	// PELKO_OPENER_TEST_SUPPORT_H
