// Runs an installed or built program as a user's shell would, without a
// shell: its arguments as given, its output captured, in a folder and with
// environment changes of the test's choosing.
#ifndef PELKO_PROGRAM_RUN_H
#define PELKO_PROGRAM_RUN_H

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pelko_test {

struct ProgramOutcome {
	int			status = -1;	// exit status; -1 when it did not exit
	std::string	out;
	std::string	err;
};

struct ProgramLaunch {
	std::string	program;
	std::vector<std::string> arguments;
	// Variables to set; an empty value removes the variable.
	std::map<std::string, std::string> environment;
	std::string	folder;			// the working folder; "" keeps the test's
	std::string	outputFolder;	// where the output files go
};

// Starts the program (looked up in PATH unless a path); -1 (with the test failed) when it cannot.
pid_t StartProgram(const ProgramLaunch& launch);
// Starts it and waits for its end.
ProgramOutcome RunProgram(const ProgramLaunch& launch);
// Waits for a started program and collects what it wrote.
ProgramOutcome WaitProgram(pid_t pid, const ProgramLaunch& launch);

// The built rsrc with these arguments, its output files in outputFolder.
ProgramOutcome RunRsrc(const std::string& outputFolder,
	const std::vector<std::string>& arguments);

}	// namespace pelko_test

#endif	// PELKO_PROGRAM_RUN_H
