// A stand-in for the desktop's opener (xdg-open), put first on PATH for
// the life of the object: it records how it was run and exits with the
// status given, so no test ever opens a real document or browser. The
// program does not wait for its opener, so a test waits for the stand-in
// to have run; a stand-in that holds runs on, as a browser in the
// foreground does, until the test releases it or ends.
#ifndef PELKO_OPENER_TEST_SUPPORT_H
#define PELKO_OPENER_TEST_SUPPORT_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "common/NamedPipe.h"
#include "common/TestSupport.h"

namespace pelko_test {

class RecordingOpener {
public:
	enum hold_mode { ENDS_AT_ONCE, HOLDS };

	explicit RecordingOpener(int status = 0, hold_mode hold = ENDS_AT_ONCE)
		:
		fOldPath(getenv("PATH") != nullptr ? getenv("PATH") : ""),
		fRan(fDir.Join("ran")),
		fRelease(fDir.Join("release"))
	{
		// The count is put in place last and whole: once it is there, the
		// argument is too, also for a test watching from another process.
		const std::string script = "#!/bin/sh\n"
			"printf '%s' \"$1\" > '" + fDir.Join("argument") + "'\n"
			"printf '%s' \"$$\" > '" + fDir.Join("pid") + "'\n"
			"printf '%s' \"$#\" > '" + fDir.Join("count.new") + "'\n"
			"mv '" + fDir.Join("count.new") + "' '" + fDir.Join("count")
			+ "'\n"
			"printf x 1<>'" + fRan.Path() + "'\n"
			+ (hold == HOLDS ? "read line < '" + fRelease.Path() + "'\n" : "")
			+ "exit " + std::to_string(status) + "\n";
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

	// Waits until the stand-in has run count more times since the last
	// call (it has written what it was given); the limit only keeps a
	// broken program from hanging the test.
	bool WaitUntilRan(int count = 1) { return fRan.WaitForBytes(count); }

	// Lets one stand-in that holds end.
	bool Release() { return fRelease.WriteLine(); }

	// The number of arguments, and the first one, of the last run.
	std::string ArgumentCount() const { return ReadFile(fDir.Join("count")); }
	std::string Argument() const { return ReadFile(fDir.Join("argument")); }
	// The process of the last run.
	pid_t Pid() const { return pid_t(std::stol(ReadFile(fDir.Join("pid")))); }

private:
	ScopedTempDir	fDir;
	std::string		fOldPath;
	NamedPipe		fRan;
	NamedPipe		fRelease;
};

}	// namespace pelko_test

#endif	// PELKO_OPENER_TEST_SUPPORT_H
