#include "TRdefPreprocessor.h"

#include <Errors.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;


namespace {

// cpp's complaints are a few lines; more is not read into memory.
const size_t kMaxDiagnostics = 64 * 1024;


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


struct Stream {
	int			fd;
	size_t		limit;
	std::string* text;
	bool		fits = true;
};


// One read from a stream that poll found ready; false at its end. What
// goes past the limit is drained, so that the child is never left blocked
// on a full pipe.
bool
read_some(Stream& stream)
{
	char buffer[65536];
	const ssize_t length = read(stream.fd, buffer, sizeof(buffer));
	if (length < 0)
		return errno == EINTR || errno == EAGAIN;
	if (length == 0)
		return false;
	if (stream.text->size() + size_t(length) > stream.limit)
		stream.fits = false;
	if (stream.fits)
		stream.text->append(buffer, size_t(length));
	return true;
}


// Both of the child's outputs at once: it may fill either first.
void
read_both(Stream& out, Stream& err)
{
	bool outOpen = true;
	bool errOpen = true;
	while (outOpen || errOpen) {
		struct pollfd fds[2] = {
			{ outOpen ? out.fd : -1, POLLIN, 0 },
			{ errOpen ? err.fd : -1, POLLIN, 0 },
		};
		if (poll(fds, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		if (outOpen && fds[0].revents != 0)
			outOpen = read_some(out);
		if (errOpen && fds[1].revents != 0)
			errOpen = read_some(err);
	}
}


// cpp names the place of its first error itself: "FILE:LINE:COLUMN: ...".
std::string
first_error(const std::string& diagnostics)
{
	size_t start = 0;
	std::string first;
	while (start < diagnostics.size()) {
		size_t end = diagnostics.find('\n', start);
		if (end == std::string::npos)
			end = diagnostics.size();
		const std::string line = diagnostics.substr(start, end - start);
		if (first.empty())
			first = line;
		if (line.find("error") != std::string::npos)
			return line;
		start = end + 1;
	}
	return first;
}


status_t
spawn(std::vector<std::string> arguments, int outFD, int errFD, pid_t* child,
	std::string* error)
{
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(NULL);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, outFD, STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, errFD, STDERR_FILENO);
	const int spawned = posix_spawnp(child, "cpp", &actions, NULL,
		argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0) {
		*error = std::string("cannot run cpp: ") + strerror(spawned);
		return B_ERROR;
	}
	return B_OK;
}

}	// namespace


status_t
TRdefPreprocessor::Run(const std::string& path,
	const std::vector<std::string>& includeFolders, size_t limit,
	std::string* output, std::string* error)
{
	int outPipe[2];
	int errPipe[2];
	if (pipe2(outPipe, O_CLOEXEC) != 0) {
		*error = std::string("cannot run cpp: ") + strerror(errno);
		return B_ERROR;
	}
	if (pipe2(errPipe, O_CLOEXEC) != 0) {
		*error = std::string("cannot run cpp: ") + strerror(errno);
		close(outPipe[0]);
		close(outPipe[1]);
		return B_ERROR;
	}
	pid_t child;
	const status_t status = spawn(arguments_for(path, includeFolders),
		outPipe[1], errPipe[1], &child, error);
	close(outPipe[1]);
	close(errPipe[1]);
	std::string diagnostics;
	Stream out = { outPipe[0], limit, output };
	Stream err = { errPipe[0], kMaxDiagnostics, &diagnostics };
	if (status == B_OK)
		read_both(out, err);
	close(outPipe[0]);
	close(errPipe[0]);
	if (status != B_OK)
		return status;

	int childStatus = 0;
	while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR)
		;
	if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
		const std::string line = first_error(diagnostics);
		*error = line.empty() ? path + ": cpp failed on it" : line;
		return B_ERROR;
	}
	if (!out.fits) {
		*error = path + ": cpp's output is too large";
		return B_FILE_TOO_LARGE;
	}
	return B_OK;
}
