/*
 * Starts programs with a chosen environment and describes what a stuck one is doing. A caller
 * usually builds the entries with environment_with and gives them to spawn_program, which makes
 * the null-ended pointer arrays and returns the pid. Nothing here waits for the child, so the
 * caller must reap it. describe_threads is for a process that is still running: it reads /proc and
 * adds gdb's stacks if there are any.
 */
#include "desktop/ChildProcess.h"

#include <spawn.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pelko_test {

std::vector<std::string>
environment_with(const std::vector<std::string>& changes)
{
	std::vector<std::string> result;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const std::string current = *entry;
		bool changed = false;
		for (const std::string& change : changes) {
			const std::string name = change.substr(0, change.find('='));
			// The '=' makes the whole name count: a change to PATH leaves PATH_EXTRA=1 alone.
			if (current.rfind(name + "=", 0) == 0)
				changed = true;
		}
		if (!changed)
			result.push_back(current);
	}
	for (const std::string& change : changes) {
		if (change.find('=') != std::string::npos)
			result.push_back(change);
	}
	return result;
}


std::vector<char*>
argument_vector(const std::string& path, const std::vector<std::string>& args)
{
	// The casts only satisfy the parameter type of posix_spawnp, which does not write to the
	// strings.
	std::vector<char*> argv{ const_cast<char*>(path.c_str()) };
	for (const std::string& arg : args)
		argv.push_back(const_cast<char*>(arg.c_str()));
	argv.push_back(nullptr);
	return argv;
}


std::vector<char*>
environment_vector(const std::vector<std::string>& environment)
{
	std::vector<char*> envp;
	for (const std::string& entry : environment)
		envp.push_back(const_cast<char*>(entry.c_str()));
	envp.push_back(nullptr);
	return envp;
}


pid_t
spawn_program(const std::string& path, const std::vector<std::string>& args,
	const std::vector<std::string>& environment)
{
	std::vector<char*> argv = argument_vector(path, args);
	std::vector<char*> envp = environment_vector(environment);
	pid_t pid = -1;
	// No file actions are given, so the child shares the test's input, output and error streams.
	if (posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(),
			envp.data()) != 0) {
		return -1;
	}
	return pid;
}


namespace {

std::string
read_proc(const std::filesystem::path& path)
{
	// A file that cannot be read, as when the thread has just ended, gives an empty string.
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	std::string value = text.str();
	while (!value.empty() && value.back() == '\n')
		value.pop_back();
	return value;
}


// Each thread's stack as the debugger reads it, where one is installed
// (the sanitizer runs install it); nothing otherwise.
std::string
program_stacks(pid_t pid)
{
	// Without gdb the command stops at its first part and prints nothing; with it, the time limit
	// of 30 seconds keeps the report itself from hanging.
	const std::string command = "command -v gdb >/dev/null && timeout 30 gdb"
		" -nx -batch -p " + std::to_string(pid)
		+ " -ex 'thread apply all bt 16' 2>/dev/null";
	FILE* gdb = popen(command.c_str(), "r");
	if (gdb == nullptr)
		return std::string();
	std::string text;
	char buffer[4096];
	size_t length;
	while ((length = fread(buffer, 1, sizeof(buffer), gdb)) > 0)
		text.append(buffer, length);
	pclose(gdb);
	return text;
}

}	// namespace


std::string
describe_threads(pid_t pid)
{
	namespace fs = std::filesystem;
	const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
	std::error_code error;
	std::ostringstream out;
	out << "threads of " << pid << ":\n";
	// Given an error code, a process already gone makes an empty loop and a line with the reason,
	// not an exception.
	for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
		const fs::path dir = task.path();
		// The state is the field after the name in parentheses.
		const std::string stat = read_proc(dir / "stat");
		// A thread name may hold spaces and parentheses, so the last ')' is the one that counts:
		// "42 (my (x) job) S 1" gives S, two places after it.
		const size_t close = stat.rfind(')');
		const std::string state = close != std::string::npos
			&& close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
		out << "  " << dir.filename().string() << " \"" << read_proc(dir / "comm")
			<< "\" " << state << " wchan=" << read_proc(dir / "wchan")
			<< " syscall=" << read_proc(dir / "syscall") << "\n";
	}
	if (error)
		out << "  (" << error.message() << ")\n";
	out << program_stacks(pid);
	return out.str();
}

}	// namespace pelko_test
