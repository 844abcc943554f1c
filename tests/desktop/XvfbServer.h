// A private X server for the desktop tests and the benchmarks: Xvfb on a
// display number it picks itself, reachable only with a cookie of its own.
// It is stopped with the object, and by the system should the process that
// started it die first.
#ifndef PELKO_XVFB_SERVER_H
#define PELKO_XVFB_SERVER_H

#include <string>

#include <sys/types.h>

namespace pelko_test {

// The full path of a program on PATH; empty when there is none.
std::string		FindProgram(const char* name);


class XvfbServer {
public:
						XvfbServer() = default;
						~XvfbServer();
						XvfbServer(const XvfbServer&) = delete;
	XvfbServer&			operator=(const XvfbServer&) = delete;

	// Starts the server with one screen of that size and waits until it
	// takes connections; false, with the reason, when it cannot.
	bool				Start(int width, int height, std::string* reason);
	void				Stop();
	bool				IsRunning() const { return fPid > 0; }

	// ":N"
	const std::string&	DisplayName() const { return fDisplay; }
	const std::string&	AuthorityFile() const { return fAuthority; }
	// Where the cookie and the server's log are; removed by Stop().
	const std::string&	Folder() const { return fFolder; }
	// Points DISPLAY and XAUTHORITY of this process (and its children) at
	// the server, and leaves them without the user's session bus.
	void				Export() const;

private:
	bool				_WriteCookie(std::string* reason);
	std::string			_LogTail() const;

	pid_t				fPid = -1;
	std::string			fFolder;
	std::string			fAuthority;
	std::string			fLog;
	std::string			fDisplay;
};

}	// namespace pelko_test

#endif	// PELKO_XVFB_SERVER_H
