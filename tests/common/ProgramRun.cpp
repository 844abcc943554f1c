/*
 * Starts a child program with empty input and its output sent to two files, then waits for it and
 * hands back its exit status and text. RunProgram simply chains StartProgram and WaitProgram; a
 * test that must act while the child runs calls the two itself, with the same launch both times,
 * since the file paths are worked out from it again. The file names are fixed, so launches that
 * overlap in time need different output folders.
 */
#include "common/ProgramRun.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pelko_test {

namespace {

// Names the launch mentions are left out of the copy first, so a set variable appears once: with
// LANG "" and HOME "/x" the result has no LANG and one HOME=/x.
std::vector<std::string>
environment_for(const ProgramLaunch& launch)
{
	std::vector<std::string> result;
	for (char** variable = environ; *variable != nullptr; variable++) {
		const std::string entry = *variable;
		const std::string name = entry.substr(0, entry.find('='));
		if (launch.environment.count(name) == 0)
			result.push_back(entry);
	}
	for (const auto& [name, value] : launch.environment) {
		if (!value.empty())
			result.push_back(name + "=" + value);
	}
	return result;
}


std::string
output_path(const ProgramLaunch& launch, const char* name)
{
	return launch.outputFolder + "/." + name;
}

}	// namespace


pid_t
StartProgram(const ProgramLaunch& launch)
{
	std::vector<std::string> all = { launch.program };
	all.insert(all.end(), launch.arguments.begin(), launch.arguments.end());
	// argv and envp point into the strings of all and environment, so both vectors must stay
	// unchanged until the spawn call returns.
	std::vector<char*> argv;
	for (std::string& argument : all)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	std::vector<std::string> environment = environment_for(launch);
	std::vector<char*> envp;
	for (std::string& entry : environment)
		envp.push_back(entry.data());
	envp.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
		O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
		output_path(launch, "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
		0600);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
		output_path(launch, "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
		0600);
	// File actions run in the order added, so a relative outputFolder is still resolved from the
	// test's folder, before the child changes to its own.
	if (!launch.folder.empty())
		posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
	pid_t pid = -1;
	// The error number is the return value here; errno is not used.
	const int error = posix_spawnp(&pid, launch.program.c_str(), &actions,
		nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	EXPECT_EQ(error, 0) << "cannot start " << launch.program << ": "
		<< strerror(error);
	return error == 0 ? pid : -1;
}


ProgramOutcome
WaitProgram(pid_t pid, const ProgramLaunch& launch)
{
	ProgramOutcome outcome;
	// A failed start arrives as -1, which waitpid would take to mean any child.
	if (pid <= 0)
		return outcome;
	int waitStatus = 0;
	EXPECT_EQ(waitpid(pid, &waitStatus, 0), pid);
	EXPECT_TRUE(WIFEXITED(waitStatus)) << launch.program << " did not exit";
	outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
	outcome.out = ReadFile(output_path(launch, "stdout"));
	outcome.err = ReadFile(output_path(launch, "stderr"));
	unlink(output_path(launch, "stdout").c_str());
	unlink(output_path(launch, "stderr").c_str());
	return outcome;
}


ProgramOutcome
RunProgram(const ProgramLaunch& launch)
{
	return WaitProgram(StartProgram(launch), launch);
}


ProgramOutcome
RunRsrc(const std::string& outputFolder,
	const std::vector<std::string>& arguments)
{
	ProgramLaunch launch;
	launch.program = PELKO_BINARY_DIR "/rsrc";
	launch.arguments = arguments;
	launch.outputFolder = outputFolder;
	return RunProgram(launch);
}

}	// namespace pelko_test
