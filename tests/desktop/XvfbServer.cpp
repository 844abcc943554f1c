#include "desktop/XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelko_test {

namespace {

// Starting takes well under a second; a loaded machine gets some slack.
constexpr int kStartTimeoutMs = 30000;
// The descriptor Xvfb writes its display number to once it is ready.
constexpr int kDisplayFd = 3;


void
put_field(std::string& out, const std::string& field)
{
	out += char(field.size() >> 8);
	out += char(field.size() & 0xff);
	out += field;
}

}	// namespace


std::string
FindProgram(const char* name)
{
	const char* path = std::getenv("PATH");
	std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
	std::string folder;
	while (std::getline(folders, folder, ':')) {
		const std::string candidate = folder + "/" + name;
		if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return std::string();
}


XvfbServer::~XvfbServer()
{
	Stop();
}


bool
XvfbServer::Start(int width, int height, std::string* reason)
{
	Stop();
	const std::string program = FindProgram("Xvfb");
	if (program.empty()) {
		*reason = "Xvfb is not installed (Debian package xvfb)";
		return false;
	}
	char folder[] = "/tmp/pelko-xvfb-XXXXXX";
	if (mkdtemp(folder) == nullptr) {
		*reason = std::string("no temporary folder: ") + std::strerror(errno);
		return false;
	}
	fFolder = folder;
	fAuthority = fFolder + "/Xauthority";
	fLog = fFolder + "/Xvfb.log";
	if (!_WriteCookie(reason))
		return false;

	int ready[2];
	if (pipe2(ready, O_CLOEXEC) != 0) {
		*reason = std::string("no pipe: ") + std::strerror(errno);
		return false;
	}
	const std::string screen = std::to_string(width) + "x"
		+ std::to_string(height) + "x24";
	const std::string fd = std::to_string(kDisplayFd);
	// Without auto-repeat (-r): a key is pressed and released in one go,
	// and a test that is not scheduled in between for longer than the
	// repeat delay would otherwise type it twice.
	std::vector<const char*> argv = { program.c_str(), "-displayfd",
		fd.c_str(), "-screen", "0", screen.c_str(), "-auth",
		fAuthority.c_str(), "-nolisten", "tcp", "-noreset", "-dpi", "96",
		"-r", nullptr };
	const pid_t parent = getpid();
	const pid_t pid = fork();
	if (pid < 0) {
		*reason = std::string("cannot start Xvfb: ") + std::strerror(errno);
		close(ready[0]);
		close(ready[1]);
		return false;
	}
	if (pid == 0) {
		// Only calls that are safe between fork and exec.
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != parent)
			_exit(126);
		if (ready[1] == kDisplayFd)
			fcntl(kDisplayFd, F_SETFD, 0);
		else
			dup2(ready[1], kDisplayFd);
		const int log = open(fLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		const int null = open("/dev/null", O_RDONLY);
		if (log >= 0) {
			dup2(log, 1);
			dup2(log, 2);
		}
		if (null >= 0)
			dup2(null, 0);
		execv(program.c_str(), const_cast<char* const*>(argv.data()));
		_exit(127);
	}
	fPid = pid;
	close(ready[1]);

	// Xvfb writes the display number once it takes connections: the
	// event to wait for.
	std::string number;
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kStartTimeoutMs);
	bool done = false;
	while (!done) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			break;
		pollfd waiting = { ready[0], POLLIN, 0 };
		const int polled = poll(&waiting, 1, int(left));
		if (polled < 0 && errno == EINTR)
			continue;
		if (polled <= 0)
			break;
		char buffer[16];
		const ssize_t got = read(ready[0], buffer, sizeof(buffer));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		for (ssize_t i = 0; i < got; i++) {
			if (buffer[i] == '\n')
				done = true;
			else
				number += buffer[i];
		}
	}
	close(ready[0]);
	if (!done || number.empty()) {
		*reason = "Xvfb did not start";
		const std::string tail = _LogTail();
		if (!tail.empty())
			*reason += ": " + tail;
		Stop();
		return false;
	}
	fDisplay = ":" + number;
	return true;
}


void
XvfbServer::Stop()
{
	if (fPid > 0) {
		kill(fPid, SIGTERM);
		int status = 0;
		while (waitpid(fPid, &status, 0) < 0 && errno == EINTR) {
		}
		fPid = -1;
	}
	if (!fFolder.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(fFolder, ignored);
		fFolder.clear();
	}
	fDisplay.clear();
}


void
XvfbServer::Export() const
{
	setenv("DISPLAY", fDisplay.c_str(), 1);
	setenv("XAUTHORITY", fAuthority.c_str(), 1);
	// The tests' windows are X11 windows whatever the machine's session,
	// on a desktop without a session bus: no input method or other
	// service of the user's session takes part in a test.
	unsetenv("WAYLAND_DISPLAY");
	setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}


bool
XvfbServer::_WriteCookie(std::string* reason)
{
	// One entry of the Xauthority format that matches any address and
	// display number: the server takes its cookie, the clients find it.
	std::random_device random;
	std::string cookie;
	for (int i = 0; i < 16; i++)
		cookie += char(random() & 0xff);
	std::string entry;
	entry += char(0xff);
	entry += char(0xff);		// FamilyWild
	put_field(entry, "");		// address
	put_field(entry, "");		// display number
	put_field(entry, "MIT-MAGIC-COOKIE-1");
	put_field(entry, cookie);

	const int fd = open(fAuthority.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
		0600);
	if (fd < 0 || write(fd, entry.data(), entry.size())
			!= ssize_t(entry.size())) {
		*reason = std::string("cannot write the X cookie: ")
			+ std::strerror(errno);
		if (fd >= 0)
			close(fd);
		return false;
	}
	close(fd);
	return true;
}


std::string
XvfbServer::_LogTail() const
{
	std::ifstream log(fLog);
	std::string line;
	std::string last;
	while (std::getline(log, line)) {
		if (!line.empty())
			last = line;
	}
	return last;
}

}	// namespace pelko_test
