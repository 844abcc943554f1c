// A named pipe through which another process and the test tell each other
// that something happened: the test holds it open both ways, so that the
// other process's open never waits. The other process tells the test by
// writing a byte into it, or waits for the test by reading a line from it,
// until the test writes one or ends.
#ifndef PELKO_NAMED_PIPE_H
#define PELKO_NAMED_PIPE_H

#include <string>

namespace pelko_test {

class NamedPipe {
public:
	// Makes the pipe at path, which must not exist yet.
	explicit				NamedPipe(const std::string& path);
							~NamedPipe();
							NamedPipe(const NamedPipe&) = delete;
	NamedPipe&				operator=(const NamedPipe&) = delete;

	const std::string&		Path() const { return fPath; }

	// Waits until count bytes have come since the last call; the limit
	// only keeps a broken program from hanging the test.
	bool					WaitForBytes(int count = 1);
	// Lets one reader of a line go on.
	bool					WriteLine();

private:
	std::string				fPath;
	int						fDescriptor;
};

}	// namespace pelko_test

#endif	// PELKO_NAMED_PIPE_H
