#include "TRdefPreprocessor.h"

#include <Errors.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;


namespace {

std::vector<std::string>
arguments_for(const std::string& path, const std::vector<std::string>& folders)
{
	std::vector<std::string> arguments = { "cpp", "-P" };
	for (const std::string& folder : folders)
		arguments.push_back("-I" + folder);
	// cpp knows no "--": a path that begins with "-" is made one that
	// cannot be read as an option.
	arguments.push_back(path.size() > 0 && path[0] == '-' ? "./" + path
		: path);
	return arguments;
}


// Everything the child writes, up to limit bytes; the rest is drained so
// that the child is not left blocked on a full pipe.
bool
read_all(int fd, size_t limit, std::string* output)
{
	char buffer[65536];
	bool fits = true;
	while (true) {
		const ssize_t length = read(fd, buffer, sizeof(buffer));
		if (length < 0 && errno == EINTR)
			continue;
		if (length <= 0)
			break;
		if (output->size() + size_t(length) > limit)
			fits = false;
		if (fits)
			output->append(buffer, size_t(length));
	}
	return fits;
}

}	// namespace


status_t
TRdefPreprocessor::Run(const std::string& path,
	const std::vector<std::string>& includeFolders, size_t limit,
	std::string* output, std::string* error)
{
	const std::vector<std::string> arguments
		= arguments_for(path, includeFolders);
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(NULL);

	int pipeEnds[2];
	if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
		*error = std::string("cannot run cpp: ") + strerror(errno);
		return B_ERROR;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
	pid_t child;
	const int spawned = posix_spawnp(&child, "cpp", &actions, NULL,
		argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	close(pipeEnds[1]);
	if (spawned != 0) {
		close(pipeEnds[0]);
		*error = std::string("cannot run cpp: ") + strerror(spawned);
		return B_ERROR;
	}
	const bool fits = read_all(pipeEnds[0], limit, output);
	close(pipeEnds[0]);
	int childStatus = 0;
	while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR)
		;
	if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
		*error = "cpp failed on it";
		return B_ERROR;
	}
	if (!fits) {
		*error = "cpp's output is too large";
		return B_FILE_TOO_LARGE;
	}
	return B_OK;
}
