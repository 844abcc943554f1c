// Other programs started by the desktop tests: the program under test,
// the drag source, a window manager, each with an environment of its own.
#ifndef PELKO_CHILD_PROCESS_H
#define PELKO_CHILD_PROCESS_H

#include <string>
#include <vector>

#include <sys/types.h>

namespace pelko_test {

// This process's environment with some variables changed ("NAME=value")
// or removed ("NAME").
std::vector<std::string> environment_with(
	const std::vector<std::string>& changes);

// What exec takes: path and its arguments, or an environment's entries,
// with the null pointer that ends them; they hold while the strings do.
std::vector<char*> argument_vector(const std::string& path,
	const std::vector<std::string>& args);
std::vector<char*> environment_vector(
	const std::vector<std::string>& environment);

// Starts path (looked up on PATH when it has no slash) with args and
// exactly the environment given; -1 when it could not be started.
pid_t spawn_program(const std::string& path,
	const std::vector<std::string>& args,
	const std::vector<std::string>& environment);

// What a process that did not end in time is doing: one line per thread
// with its name, state, the kernel function it waits in and its system
// call, then the kernel stacks where they can be read. For the failure
// message: a hang found once on a busy machine is then understood from it.
std::string describe_threads(pid_t pid);

}	// namespace pelko_test

#endif	// PELKO_CHILD_PROCESS_H
