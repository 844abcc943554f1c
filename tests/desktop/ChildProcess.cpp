#include "desktop/ChildProcess.h"

#include <spawn.h>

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
	if (posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(),
			envp.data()) != 0) {
		return -1;
	}
	return pid;
}

}	// namespace pelko_test
